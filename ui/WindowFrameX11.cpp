// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The frame on X11: a window manager that supports it tells the frame it will
// give a window before the window is mapped, when asked with
// _NET_REQUEST_FRAME_EXTENTS, in the window's _NET_FRAME_EXTENTS property.
// Elsewhere on Linux (Wayland, offscreen) nothing is known beforehand.

#include "WindowFrame.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zettlon::ui {

namespace {

// How long a window manager that says it answers may take to answer; only
// one that fails to keep its word makes the start wait that long.
constexpr std::chrono::milliseconds kAnswerTime{1000};

struct TFreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using TReply = std::unique_ptr<T, TFreeReply>;

xcb_atom_t AtomOf(xcb_connection_t* c, xcb_intern_atom_cookie_t cookie)
{
    const TReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A property's 32-bit values of the given type; none where it is missing.
std::vector<uint32_t> Values(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                             uint32_t most)
{
    const TReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, most), nullptr));
    if (!reply || reply->type != type || reply->format != 32)
        return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// Whether a window manager runs that answers the request: the root names its
// check window, which names itself (a window manager that has ended leaves
// the root's name behind), and it lists the request among those it supports.
bool ManagerAnswers(xcb_connection_t* c, xcb_window_t root, xcb_atom_t check, xcb_atom_t supported, xcb_atom_t request)
{
    const std::vector<uint32_t> named = Values(c, root, check, XCB_ATOM_WINDOW, 1);
    if (named.size() != 1 || Values(c, named[0], check, XCB_ATOM_WINDOW, 1) != named)
        return false;
    const std::vector<uint32_t> atoms = Values(c, root, supported, XCB_ATOM_ATOM, 4096);
    return std::find(atoms.begin(), atoms.end(), request) != atoms.end();
}

// Qt's connection to the X server; none on another platform (the offscreen
// one offers the same interface, without a connection).
xcb_connection_t* Connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 && QGuiApplication::platformName() == QLatin1String("xcb") ? x11->connection() : nullptr;
}

} // namespace

TFrameRequest::TFrameRequest(QWidget& window) : FWindow(window)
{
    const auto id = static_cast<xcb_window_t>(FWindow.winId());
    xcb_connection_t* c = Connection();
    if (!c)
        return;
    const auto intern = [c](const char* name) {
        return xcb_intern_atom(c, 0, static_cast<uint16_t>(std::char_traits<char>::length(name)), name);
    };
    // Asked all at once, answered in one round trip.
    const xcb_query_tree_cookie_t tree = xcb_query_tree(c, id);
    const xcb_intern_atom_cookie_t cookies[] = {intern("_NET_SUPPORTING_WM_CHECK"), intern("_NET_SUPPORTED"),
                                                intern("_NET_REQUEST_FRAME_EXTENTS"), intern("_NET_FRAME_EXTENTS")};
    const TReply<xcb_query_tree_reply_t> treeReply(xcb_query_tree_reply(c, tree, nullptr));
    const xcb_atom_t check = AtomOf(c, cookies[0]), supported = AtomOf(c, cookies[1]), request = AtomOf(c, cookies[2]),
                     extents = AtomOf(c, cookies[3]);
    if (!treeReply || !ManagerAnswers(c, treeReply->root, check, supported, request))
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(c, 0, treeReply->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    FAnswerProperty = extents;
}

std::optional<QMargins> TFrameRequest::Answer() const
{
    xcb_connection_t* c = Connection();
    if (!c || FAnswerProperty == 0)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(FWindow.winId());
    // Qt's own thread takes the events of its connection, so the property
    // itself is looked at, each look a round trip.
    const auto deadline = std::chrono::steady_clock::now() + kAnswerTime;
    for (;;) {
        // left, right, top, bottom, in the screen's pixels
        const std::vector<uint32_t> frame = Values(c, id, FAnswerProperty, XCB_ATOM_CARDINAL, 4);
        if (frame.size() == 4) {
            const qreal ratio = FWindow.devicePixelRatioF();
            const auto scaled = [ratio](uint32_t pixels) { return static_cast<int>(std::lround(pixels / ratio)); };
            return QMargins(scaled(frame[0]), scaled(frame[2]), scaled(frame[1]), scaled(frame[3]));
        }
        if (std::chrono::steady_clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

} // namespace zettlon::ui
