#pragma once
// The keys a typist types ahead, in the order typed, whatever opens or is
// being worked out meanwhile. One queue for the whole program: every key the
// window system sends passes it first. It stands aside while nothing waits,
// and takes the keys
//  - addressed to a window whose keys are held (a page loading its rows);
//  - addressed to a window that has closed since the key was typed (a pick
//    list the key before closed: the window system sends the keys typed
//    meanwhile to the window that had the keyboard, and they would vanish
//    into the closed one): they go on to the window that opened it;
//  - that a control cannot take yet (a grid still handling the key before);
//  - typed while any of these wait, so that none passes one queued.
// A mouse button pressed or let go in a window that keys typed before it
// still wait for waits behind them too (a click on another cell leaves the
// cell with every key typed into it).
// Queued keys are handed on one at a time, as the window system would, each
// once the one before is handled (or waits in a window of its own, a list
// it opened, for the keys after it).
#include <QString>

class QKeyEvent;
class QWidget;

namespace tds::ui {

// From hold(window) to the matching release(window), the keys typed into
// `window` wait (a window the work opens, a message, takes its own keys);
// once released they are handed on in order.
void holdTypedKeys(QWidget* window);
void releaseTypedKeys(QWidget* window);

// A key that reached `widget` while its handlers still run for the one
// before: handed on again once they are done, before the keys typed after
// it. Only a key the user typed is taken (one the window system sent, or
// one this queue hands on); a key the program sent itself, or passed on
// from a box over the widget, is not typed twice. Returns whether taken.
bool typeLater(QWidget* widget, const QKeyEvent& key);

// A window of ours (a list, a box) has just closed and still exists: the
// keys the window system addressed to it meanwhile, read but not yet
// handled, are taken now, while it can still be told whose they were, and
// go on to the window it was opened from. Call before the window goes.
void takeKeysOfClosedWindow();

// Whether keys wait in the queue (for tests and for a page that asks
// whether it may act on its own).
bool typedKeysWaiting();

} // namespace tds::ui
