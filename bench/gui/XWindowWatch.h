#pragma once
// What a user sees of a starting program, read from the X server itself: the moment
// its top-level window is mapped, and its pixels grabbed so a benchmark can tell when
// they stop changing. One connection for a whole run; the program is recognised by
// the process id its windows carry (_NET_WM_PID).
#include <poll.h>
#include <sys/types.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace pembench {

class XWindowWatch {
public:
    explicit XWindowWatch(const std::string &display)
    {
        m_Connection = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(m_Connection))
            return;
        m_Root = xcb_setup_roots_iterator(xcb_get_setup(m_Connection)).data->root;
        // Every map of a child of the root (the top-level windows: no window manager
        // reparents them here).
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_Connection, m_Root, XCB_CW_EVENT_MASK, &mask);
        m_PidAtom = atom("_NET_WM_PID");
        xcb_flush(m_Connection);
        m_Ok = m_PidAtom != XCB_ATOM_NONE;
    }
    ~XWindowWatch()
    {
        if (m_Connection)
            xcb_disconnect(m_Connection);
    }
    XWindowWatch(const XWindowWatch &) = delete;
    XWindowWatch &operator=(const XWindowWatch &) = delete;

    bool ok() const { return m_Ok && !xcb_connection_has_error(m_Connection); }

    // Forgets the events of earlier programs; call just before the next is spawned.
    void expect(pid_t pid)
    {
        m_Pid = pid;
        m_Window = XCB_WINDOW_NONE;
        xcb_flush(m_Connection);
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_Connection))
            std::free(event);
    }
    void setPid(pid_t pid) { m_Pid = pid; }

    // Waits up to timeoutMs for the server's events; true once a top-level window of
    // the expected process has been mapped (mapped() is then that window).
    bool waitForMap(int timeoutMs)
    {
        if (m_Window != XCB_WINDOW_NONE)
            return true;
        if (!takeEvents()) {
            pollfd fd{xcb_get_file_descriptor(m_Connection), POLLIN, 0};
            if (poll(&fd, 1, timeoutMs) > 0)
                takeEvents();
        }
        return m_Window != XCB_WINDOW_NONE;
    }
    xcb_window_t mapped() const { return m_Window; }
    // When the map was read from the server.
    std::chrono::steady_clock::time_point mappedAt() const { return m_MappedAt; }

    // A fingerprint of the mapped window's pixels and size (0 when it cannot be read).
    uint64_t grab()
    {
        if (m_Window == XCB_WINDOW_NONE)
            return 0;
        xcb_get_geometry_reply_t *geometry =
            xcb_get_geometry_reply(m_Connection, xcb_get_geometry(m_Connection, m_Window), nullptr);
        if (!geometry)
            return 0;
        const uint16_t width = geometry->width, height = geometry->height;
        std::free(geometry);
        xcb_get_image_reply_t *image = xcb_get_image_reply(
            m_Connection, xcb_get_image(m_Connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_Window, 0, 0, width, height, ~0u),
            nullptr);
        if (!image)
            return 0;
        // FNV-1a over the pixels, the size mixed in.
        uint64_t hash = 1469598103934665603ull ^ (uint64_t(width) << 16 | height);
        const uint8_t *data = xcb_get_image_data(image);
        const int length = xcb_get_image_data_length(image);
        for (int i = 0; i < length; i += 8) {
            uint64_t word = 0;
            std::memcpy(&word, data + i, std::min(8, length - i));
            hash = (hash ^ word) * 1099511628211ull;
        }
        std::free(image);
        return hash ? hash : 1;
    }

private:
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_Connection, xcb_intern_atom(m_Connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    }

    // The process that owns a window, or 0.
    pid_t ownerOf(xcb_window_t window)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_Connection, xcb_get_property(m_Connection, 0, window, m_PidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        pid_t pid = 0;
        if (reply && xcb_get_property_value_length(reply) == 4)
            pid = pid_t(*static_cast<uint32_t *>(xcb_get_property_value(reply)));
        std::free(reply);
        return pid;
    }

    // Reads the events there are; true when one was read.
    bool takeEvents()
    {
        bool any = false;
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_Connection)) {
            any = true;
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && m_Window == XCB_WINDOW_NONE) {
                const auto readAt = std::chrono::steady_clock::now();
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                if (!map->override_redirect && ownerOf(map->window) == m_Pid)
                {
                    m_Window = map->window;
                    m_MappedAt = readAt;
                }
            }
            std::free(event);
        }
        return any;
    }

    xcb_connection_t *m_Connection = nullptr;
    xcb_window_t m_Root = XCB_WINDOW_NONE;
    xcb_atom_t m_PidAtom = XCB_ATOM_NONE;
    xcb_window_t m_Window = XCB_WINDOW_NONE;
    std::chrono::steady_clock::time_point m_MappedAt;
    pid_t m_Pid = 0;
    bool m_Ok = false;
};

} // namespace pembench
