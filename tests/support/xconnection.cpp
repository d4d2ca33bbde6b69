/*
 * Asks the X server one question at a time over xcb: each method sends a request, waits for its
 * reply and copies out what it needs before the reply is freed. The property readers build on one
 * another: text() decodes what bytes() fetched, and shownWindowOf() uses cardinal() to match
 * windows to a process. A failed request gives a null reply, which they turn into an empty result.
 */
#include "xconnection.h"

#include <cstdlib>
#include <memory>

namespace {

// xcb replies are allocated with malloc and belong to the caller, hence free() as the deleter.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

} // namespace

// xcb_connect does not return null on failure but a connection in an error state, which
// isConnected() tests and which still has to be disconnected.
XConnection::XConnection() : m_connection(xcb_connect(nullptr, nullptr)) {}

XConnection::~XConnection()
{
    xcb_disconnect(m_connection);
}

bool XConnection::isConnected() const
{
    return xcb_connection_has_error(m_connection) == 0;
}

xcb_window_t XConnection::root() const
{
    return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

xcb_atom_t XConnection::atom(const char *name) const
{
    // The 0 has the server create an unknown name, so a property nobody set still gets a valid
    // atom and is found missing only when read.
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(qstrlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QByteArray XConnection::bytes(xcb_window_t window, const char *property, xcb_atom_t *type) const
{
    // The length is in units of four bytes: at most 16384 bytes are read.
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(m_connection,
                               xcb_get_property(m_connection, 0, window, atom(property),
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
                               nullptr),
        &std::free);
    const bool found = reply && reply->type != XCB_ATOM_NONE && reply->format == 8;
    if (type)
        *type = found ? reply->type : xcb_atom_t(XCB_ATOM_NONE);
    if (!found)
        return QByteArray();
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

QString XConnection::text(xcb_window_t window, const char *property) const
{
    xcb_atom_t type = XCB_ATOM_NONE;
    const QByteArray stored = bytes(window, property, &type);
    // Tested by type, not by length: a property that is present but empty does not give a null
    // string here.
    if (type == XCB_ATOM_NONE)
        return QString();
    if (type == atom("UTF8_STRING"))
        return QString::fromUtf8(stored);
    if (type == XCB_ATOM_STRING)
        return QString::fromLatin1(stored);
    // Compound text holding only Latin-1 has no escape sequence.
    if (type == atom("COMPOUND_TEXT") && !stored.contains('\x1b'))
        return QString::fromLatin1(stored);
    // Other types stay readable in a failed comparison: bytes 0x41 0x42 of type 300 give "(type
    // 300) 4142".
    return QStringLiteral("(type %1) ").arg(type) + QString::fromLatin1(stored.toHex());
}

std::optional<quint32> XConnection::cardinal(xcb_window_t window, const char *property) const
{
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, atom(property), XCB_ATOM_CARDINAL, 0, 1),
            nullptr),
        &std::free);
    // A property of another type comes back with no value, so the length test rejects it too.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
}

// Looks only at direct children of the root. `size` must not be null, and is left untouched when 0
// is returned.
xcb_window_t XConnection::shownWindowOf(qint64 pid, QSize *size) const
{
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, root()), nullptr),
        &std::free);
    if (!tree)
        return 0;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    xcb_window_t found = 0;
    int largest = 0;
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const std::optional<quint32> owner = cardinal(children[i], "_NET_WM_PID");
        if (!owner || qint64(*owner) != pid)
            continue;
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(
                m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr),
            &std::free);
        // Override-redirect windows are menus, tooltips and the like, which bypass the window
        // manager.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
            attributes->override_redirect)
            continue;
        const Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, children[i]),
                                   nullptr),
            &std::free);
        // Of several windows the largest area wins: 792x566 (448272) beats 200x100 (20000),
        // whatever their order.
        if (geometry && geometry->width * geometry->height > largest) {
            largest = geometry->width * geometry->height;
            found = children[i];
            *size = QSize(geometry->width, geometry->height);
        }
    }
    return found;
}

QImage XConnection::picture(xcb_window_t window, const QSize &size) const
{
    // The server refuses this for a window that is not viewable or lies partly off the screen; the
    // reply is then null and so is the image.
    const Reply<xcb_get_image_reply_t> reply(
        xcb_get_image_reply(m_connection,
                            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                          uint16_t(size.width()), uint16_t(size.height()), ~0u),
                            nullptr),
        &std::free);
    // The image below assumes four bytes a pixel: 10x10 needs 400 bytes, and a packed three-byte
    // layout, with fewer, is turned down.
    if (!reply || reply->depth != 24 ||
        xcb_get_image_data_length(reply.get()) < size.width() * size.height() * 4)
        return QImage();
    // QImage only wraps the reply's buffer, which is freed on return, so a deep copy is handed
    // out.
    return QImage(xcb_get_image_data(reply.get()), size.width(), size.height(), size.width() * 4,
                  QImage::Format_RGB32)
        .copy();
}
