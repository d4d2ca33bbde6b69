/* A weston module that gives the headless desktop of with-weston.sh one seat
 * with a keyboard and a pointer, as every real desktop has. Without a seat
 * no window ever gets the keyboard focus (on Wayland a window is active
 * only while it has it), and there is no clipboard.
 *
 * No device stands behind the seat: the tests type and click inside the
 * program. The compositor gives the keyboard focus as on a desktop, to the
 * window it last mapped or raised.
 */
#include <libweston/libweston.h>
#include <weston/weston.h>

#include <stdlib.h>

/* libweston exports these for its back ends without declaring them in its
 * public headers. */
void weston_seat_init(struct weston_seat *seat, struct weston_compositor *ec,
                      const char *seat_name);
void weston_seat_init_pointer(struct weston_seat *seat);
int weston_seat_init_keyboard(struct weston_seat *seat, struct xkb_keymap *keymap);
void weston_seat_release(struct weston_seat *seat);

struct test_seat {
    struct weston_seat seat;
    struct wl_listener compositor_destroyed;
};

static void release_seat(struct wl_listener *listener, void *data)
{
    struct test_seat *test = wl_container_of(listener, test, compositor_destroyed);
    (void)data;
    wl_list_remove(&test->compositor_destroyed.link);
    weston_seat_release(&test->seat);
    free(test);
}

WL_EXPORT int wet_module_init(struct weston_compositor *compositor, int *argc, char *argv[])
{
    struct test_seat *test = calloc(1, sizeof *test);
    (void)argc;
    (void)argv;
    if (!test)
        return -1;
    weston_seat_init(&test->seat, compositor, "default");
    weston_seat_init_pointer(&test->seat);
    if (weston_seat_init_keyboard(&test->seat, NULL) < 0) {
        weston_log("pulsidor seat: no keyboard (is xkb-data installed?)\n");
        weston_seat_release(&test->seat);
        free(test);
        return -1;
    }
    test->compositor_destroyed.notify = release_seat;
    wl_signal_add(&compositor->destroy_signal, &test->compositor_destroyed);
    weston_log("pulsidor seat: one seat with a keyboard and a pointer\n");
    return 0;
}
