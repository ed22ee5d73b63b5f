// How long the tests wait for something that must happen. A test waits for the event it needs
// (an answer, a logged request, a window, a flag), never for a fixed time; the deadline below
// only ends a wait that would otherwise hang, so it is long enough for a machine with every
// core busy (the whole suite under the sanitizers beside other load) and well inside ctest's
// time-out of a test program.
#pragma once

namespace patience {

// Milliseconds: the longest a test waits for one event that must come. A failing QTRY_* wait
// takes three times this to report; Qt Test's watchdog is set above that (tests/CMakeLists.txt).
inline constexpr int eventMs = 120000;

} // namespace patience
