// Mouse reports beside the keys: what pollKey makes of them, and that they
// never stand in the way of code that reads only keys.
#include <gtest/gtest.h>

#include <vector>

#include "keyboard/key_codes.h"
#include "keyboard/keyboard.h"
#include "keyboard_fixture.h"

namespace {

using platform::HostKey;
using platform::HostKeyStroke;
using platform::MouseButton;
using platform::MouseReport;

using MouseReports = kbtest::KeyboardTest;
using IbmMouseReports = kbtest::IbmKeyboardTest;

// Queues mouse reports and keys together on the emulated BIOS and checks the order and form in
// which they come out. pollKey hands over both kinds, while the BIOS and DOS key reads step past a
// report and leave it queued for takeMouse. The tests share the fixture's BIOS, whose reset also
// empties the report queue.
TEST_F(MouseReports, PollKeyGivesEachReportAsAMouseEventWithItsCellAndTime) {
  const struct {
    MouseButton button;
    uint16_t code;
  } buttons[] = {{MouseButton::left, keyboard::MOUSE_LEFT},
                 {MouseButton::middle, keyboard::MOUSE_MIDDLE},
                 {MouseButton::right, keyboard::MOUSE_RIGHT},
                 {MouseButton::wheelUp, keyboard::MOUSE_WHEEL_UP},
                 {MouseButton::wheelDown, keyboard::MOUSE_WHEEL_DOWN}};
  int16_t x = 1;
  // The column runs from 1 to 5 so that each event can be told apart, and the time lies above
  // 2147483647, so it would not survive a signed 32-bit field.
  for (const auto& b : buttons) keys.mouse({b.button, x++, 25, 4000000000u});
  keys.type("q");
  std::vector<keyboard::InputEvent> events;
  keyboard::InputEvent e;
  for (int i = 0; i < 200 && events.size() < 6; ++i) {
    keyboard::pollKey(e);
    // Empty polls are skipped; the limit of 200 ends the loop if an event is lost.
    if (e.kind != keyboard::EVENT_NONE) events.push_back(e);
  }
  ASSERT_EQ(events.size(), 6u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(events[i].kind, keyboard::EVENT_MOUSE) << i;
    EXPECT_EQ(events[i].code, buttons[i].code) << i;
    EXPECT_EQ(events[i].x, static_cast<int16_t>(i + 1));
    EXPECT_EQ(events[i].y, 25);
    EXPECT_EQ(events[i].time, 4000000000u);
  }
  EXPECT_EQ(events[5].kind, keyboard::EVENT_KEY);
  EXPECT_EQ(events[5].code & 0xFF, 'q');
}

// The BIOS checks, the reads and DOS input pass a report by; one that is
// never taken is dropped once too many have come.
TEST_F(IbmMouseReports, CodeThatReadsOnlyKeysIsNeverHeldUpByAReport) {
  bios().pressMouse({MouseButton::left, 3, 4, 0});
  bios().press(HostKeyStroke::text('a'));
  ASSERT_TRUE(bios().ibmCheck());
  EXPECT_EQ(bios().ibmRead() & 0xFF, 'a');
  bios().pressMouse({MouseButton::left, 3, 4, 0});
  bios().press(HostKeyStroke::text('b'));
  ASSERT_TRUE(bios().ibmCheck());
  EXPECT_EQ(bios().dosDirectInput(), 'b');
  // With the two reports left above, the limit is passed by 12: those two and times 0 to 9 are
  // dropped, which leaves 10 as the oldest.
  for (uint32_t t = 0; t < platform::KeyboardBios::MOUSE_QUEUE_LIMIT + 10; ++t)
    bios().pressMouse({MouseButton::left, 1, 1, t});
  size_t taken = 0;
  uint32_t first = 0;
  while (auto r = bios().takeMouse()) first = taken++ == 0 ? r->time : first;
  EXPECT_EQ(taken, platform::KeyboardBios::MOUSE_QUEUE_LIMIT);
  EXPECT_EQ(first, 10u);  // the two left above and the ten oldest went
  bios().pressMouse({MouseButton::left, 1, 1, 0});
  // A report alone counts as pending input, with no key waiting.
  EXPECT_TRUE(bios().hasPendingInput());
  bios().reset();
  EXPECT_FALSE(bios().hasPendingInput());
}

TEST_F(MouseReports, TheDampingPollsDropKeysButStopAtAReport) {
  for (const bool ibm : {false, true}) {
    SCOPED_TRACE(ibm ? "ibm" : "pc98");
    if (ibm) machine.setProfile(kbtest::ibmProfile());
    // The BIOS kind, its queues and the keyboard layer are set up anew for each machine, so
    // nothing from the pc98 round reaches the ibm one.
    bios().setKind(machine.profile().kind);
    bios().reset();
    keyboard::resetKeyboard();
    takeOver();
    bios().press(HostKeyStroke::of(HostKey::down));
    bios().pressMouse({MouseButton::wheelDown, 5, 5, 0});
    bios().press(HostKeyStroke::of(HostKey::up));
    EXPECT_TRUE(keyboard::discardRepeat(keyboard::KEY_DOWN));
    // The report is now at the front. The poll stops there without taking it, so pollKey below
    // still gets the wheel event and then the up key behind it.
    EXPECT_FALSE(keyboard::discardRepeat(keyboard::KEY_DOWN));
    keyboard::InputEvent e;
    keyboard::pollKey(e);
    EXPECT_EQ(e.kind, keyboard::EVENT_MOUSE);
    EXPECT_EQ(e.code, keyboard::MOUSE_WHEEL_DOWN);
    EXPECT_EQ(nextKey(), keyboard::KEY_UP);
  }
}

}  // namespace
