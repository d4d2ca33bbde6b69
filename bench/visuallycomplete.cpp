/* Times a program's start-up as the eye sees it: starts the program, then
 * watches, through the X Damage extension, every window it maps on the
 * display, and reports, in milliseconds from the program's start, when its
 * first window was mapped and when its windows were last drawn before a
 * stillness of `--still` ms (300 unless told). The program is then ended
 * (SIGTERM, then SIGKILL after two seconds).
 *
 *   visuallycomplete [--still MS] [--timeout MS] [--trace 1] PROGRAM [ARGS...]
 *
 * With --trace 1, each map and drawing goes to the standard error as it
 * comes, with its time and rectangle.
 *
 * Prints one line, "mapped MS complete MS", and exits 0; exits 1 when no
 * window was mapped and drawn before the time-out (20000 ms unless told).
 * A display of its own (Xvfb) is best: any window mapped on it counts.
 */
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

static double now_ms()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

static void watch(xcb_connection_t *c, xcb_window_t window)
{
    xcb_damage_damage_t damage = xcb_generate_id(c);
    xcb_damage_create(c, damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    /* Its children too: a window mapped inside it is drawn as its part. */
    uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &events);
    xcb_flush(c);
}

static void end_program(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, NULL, WNOHANG) == pid)
            return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
}

int main(int argc, char **argv)
{
    double still = 300, timeout = 20000;
    bool trace = false;
    int arg = 1;
    while (arg + 1 < argc && strncmp(argv[arg], "--", 2) == 0) {
        if (strcmp(argv[arg], "--still") == 0)
            still = atof(argv[arg + 1]);
        else if (strcmp(argv[arg], "--timeout") == 0)
            timeout = atof(argv[arg + 1]);
        else if (strcmp(argv[arg], "--trace") == 0)
            trace = atoi(argv[arg + 1]) != 0;
        else
            break;
        arg += 2;
    }
    if (arg >= argc) {
        fprintf(
            stderr,
            "usage: visuallycomplete [--still MS] [--timeout MS] [--trace 1] PROGRAM [ARGS...]\n");
        return 2;
    }

    xcb_connection_t *c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "visuallycomplete: no X display\n");
        return 2;
    }
    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &xcb_damage_id);
    if (!ext || !ext->present) {
        fprintf(stderr, "visuallycomplete: the display has no Damage extension\n");
        return 2;
    }
    free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), NULL));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &events);
    xcb_flush(c);

    const double start = now_ms();
    if (trace)
        fprintf(stderr, "start at %.2f (monotonic)\n", start);
    const pid_t pid = fork();
    if (pid < 0) {
        perror("visuallycomplete: fork");
        return 2;
    }
    if (pid == 0) {
        execvp(argv[arg], argv + arg);
        fprintf(stderr, "visuallycomplete: cannot run %s: %s\n", argv[arg], strerror(errno));
        _exit(127);
    }

    double mapped = -1, drawn = -1;
    pollfd fd = {xcb_get_file_descriptor(c), POLLIN, 0};
    for (;;) {
        const double t = now_ms();
        if (drawn >= 0 && t - drawn >= still)
            break;
        if (t - start >= timeout)
            break;
        double wait = timeout - (t - start);
        if (drawn >= 0 && still - (t - drawn) < wait)
            wait = still - (t - drawn);
        xcb_generic_event_t *event = xcb_poll_for_event(c);
        if (!event) {
            if (xcb_connection_has_error(c))
                break;
            poll(&fd, 1, static_cast<int>(wait) + 1);
            continue;
        }
        const double at = now_ms() - start;
        const int type = event->response_type & 0x7f;
        if (type == XCB_MAP_NOTIFY) {
            const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event);
            if (map->event == root) {
                watch(c, map->window);
                if (mapped < 0)
                    mapped = at;
                if (trace)
                    fprintf(stderr, "%8.1f map 0x%x\n", at, map->window);
            }
        } else if (type == ext->first_event + XCB_DAMAGE_NOTIFY) {
            if (mapped >= 0)
                drawn = now_ms();
            if (trace) {
                const auto *d = reinterpret_cast<const xcb_damage_notify_event_t *>(event);
                fprintf(stderr, "%8.1f draw 0x%x %dx%d+%d+%d\n", at, d->drawable, d->area.width,
                        d->area.height, d->area.x, d->area.y);
            }
        }
        free(event);
    }
    end_program(pid);
    if (mapped < 0 || drawn < 0) {
        fprintf(stderr, "visuallycomplete: no window mapped and drawn within %.0f ms\n", timeout);
        return 1;
    }
    printf("mapped %.1f complete %.1f\n", mapped, drawn - start);
    return 0;
}
