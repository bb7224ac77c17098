// CNightScreen: the dimming rules by hand, the brightness bounds, the
// registries, the listener rounds and the system colours (the system itself,
// through SystemColor, is the oracle).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "lib/bitmap/NightScreen.h"
#include "lib/foundation/display/Colors.h"
#include "tests/AllocationSeam.h"
#include "tests/CaseScope.h"
#include "tests/bitmap/BitmapTestHelpers.h"

namespace {

// Releases the screen through td::Free rather than delete.
struct SNightScreenDeleter {
  void operator()(CNightScreen* screen) const { td::Free(screen); }
};
using NightScreenPtr = std::unique_ptr<CNightScreen, SNightScreenDeleter>;

NightScreenPtr MakeScreen() { return NightScreenPtr(new CNightScreen()); }

// Only after SetNight(1) are colours dimmed: each colour channel is multiplied by Factor() and
// divided by 256, and alpha is kept. At the default brightness of 0.5, 0xFF becomes 0x7F and 0x80
// becomes 0x40.
TEST(NightScreen, DimsColoursOnlyAtNight) {
  auto screen = MakeScreen();
  EXPECT_EQ(screen->DimARGB(0x80FF8040), 0x80FF8040u);
  EXPECT_EQ(screen->DimCOLORREF(0x00FF0000), 0x00FF0000u);
  screen->SetNight(1);
  EXPECT_EQ(screen->DimARGB(0x80FF8040), 0x807F4020u);
  EXPECT_EQ(screen->DimCOLORREF(0x00FF0000), 0x007F0000u);
  // The top byte 0x12 is cleared from the result, while 0x80000005 on the next line, with 0x80 as
  // its top byte, passes untouched.
  EXPECT_EQ(screen->DimCOLORREF(0x12FF0000), 0x007F0000u);
  EXPECT_EQ(screen->DimCOLORREF(0x80000005), 0x80000005u);
  screen->SetBrightness(0.75f);
  // 0.75 gives a factor of 192: 0xFF * 192 / 256 = 191 = 0xBF, 0x80 gives 0x60 and 0x40 gives
  // 0x30.
  EXPECT_EQ(screen->Factor(), 192);
  EXPECT_EQ(screen->DimARGB(0x80FF8040), 0x80BF6030u);
  screen->SetBrightness(1.0f);
  EXPECT_EQ(screen->DimARGB(0xFFFFFFFF), 0xFFFFFFFFu);
  screen->SetNight(0);
}

TEST(NightScreen, BrightnessStaysWithinItsBounds) {
  auto screen = MakeScreen();
  EXPECT_EQ(screen->GetBrightness(), 0.5f);
  // 0.2 is ignored rather than clamped, so the brightness stays 0.5.
  screen->SetBrightness(0.2f);
  EXPECT_EQ(screen->GetBrightness(), 0.5f);
  screen->SetBrightness(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(screen->GetBrightness(), 0.5f);
  screen->SetBrightness(0.95f);
  // Lowering the maximum below the current 0.95 pulls the brightness down to 0.8.
  screen->SetBrightnessMax(0.8f);
  EXPECT_EQ(screen->GetBrightnessMax(), 0.8f);
  EXPECT_EQ(screen->GetBrightness(), 0.8f);
  // A minimum above the maximum is clamped to the maximum, 0.8.
  screen->SetBrightnessMin(0.9f);
  EXPECT_EQ(screen->GetBrightnessMin(), 0.8f);
  // Out-of-range bounds clamp to 0 and 1; the NaN bounds that follow are ignored.
  screen->SetBrightnessMax(2.0f);
  EXPECT_EQ(screen->GetBrightnessMax(), 1.0f);
  screen->SetBrightnessMin(-1.0f);
  EXPECT_EQ(screen->GetBrightnessMin(), 0.0f);
  screen->SetBrightnessMax(std::numeric_limits<float>::quiet_NaN());
  screen->SetBrightnessMin(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(screen->GetBrightnessMax(), 1.0f);
  EXPECT_EQ(screen->GetBrightnessMin(), 0.0f);
  screen->SetBrightness(0.1f);
  EXPECT_EQ(screen->Factor(), 26);  // floor(25.6 + 0.5)
}

TEST(NightScreen, VariablesFollowDayAndNight) {
  auto screen = MakeScreen();
  uint32_t argb = 0x80FF8040, twice = 0xFF204060;
  COLORREF ref = 0x0000FF80, system = 0x80000005;
  screen->RegisterARGB(&argb);
  screen->RegisterCOLORREF(&ref);
  screen->RegisterCOLORREF(&system);
  // Registering nullptr is accepted and has no effect.
  screen->RegisterARGB(nullptr);
  screen->SetNight(1);
  EXPECT_EQ(argb, 0x807F4020u);
  // 0x0000FF80 is dimmed per channel, 0xFF to 0x7F and 0x80 to 0x40, while the system colour
  // reference stays as it is.
  EXPECT_EQ(ref, 0x00007F40u);
  EXPECT_EQ(system, 0x80000005u);
  screen->SetBrightness(0.75f);  // re-dimmed from the day values
  EXPECT_EQ(argb, 0x80BF6030u);
  screen->RegisterARGB(&twice);  // dimmed at once
  // At 0.75, the channels 0x20, 0x40 and 0x60 become 0x18, 0x30 and 0x48, and alpha 0xFF is kept.
  EXPECT_EQ(twice, 0xFF183048u);
  screen->UnregisterARGB(&twice);
  // Unregistering gives the variable back its day value at once, even by night.
  EXPECT_EQ(twice, 0xFF204060u);
  screen->UnregisterARGB(&twice);  // unknown by now: ignored
  screen->SetNight(0);
  EXPECT_EQ(argb, 0x80FF8040u);
  EXPECT_EQ(ref, 0x0000FF80u);
}

TEST(NightScreen, TwiceRegisteredRestoresTheFirstDayValue) {
  auto screen = MakeScreen();
  uint32_t colour = 0xFF808080;
  screen->SetNight(1);
  screen->RegisterARGB(&colour);  // day value 0xFF808080, now 0xFF404040
  screen->RegisterARGB(&colour);  // day value 0xFF404040
  screen->SetNight(0);            // last entry first: the first entry's value stays
  EXPECT_EQ(colour, 0xFF808080u);
}

// The library's own registration takes every variable or none: the registry
// that cannot grow keeps its entries and the variables their values; the
// host's slot ignores a variable it has no room for. The registry has room
// for one more entry before, so registering one by one would stop halfway.
TEST(NightScreen, EveryVariableIsRegisteredOrNone) {
  // The three variables fill three of four slots, so registering two more needs the registry to
  // grow; the nullptr among them is skipped, which makes the count 5 on success.
  td::test::WalkAllocations([](int32_t n) {
    uint32_t kept[3] = {0xFF808080, 0xFF808080, 0xFF808080}, name = 0xFF8040C0,
             comment = 0xFF204060;
    auto screen = MakeScreen();
    for (uint32_t& colour : kept) screen->RegisterARGB(&colour);
    ASSERT_EQ(screen->RegisteredARGB().GetCapacity(), 4);
    screen->SetNight(1);
    const td::test::SRefusedRun run = td::test::RunRefusingAllocation(n, [&] {
      screen->RegisterEveryARGB({&name, nullptr, &comment});
    });
    const td::test::CaseScope caseScope(n);
    // An exception comes exactly when an allocation was refused; otherwise both new variables are
    // dimmed, 0xFF8040C0 to 0xFF402060.
    EXPECT_EQ(run.Threw, run.Refused);
    EXPECT_EQ(screen->RegisteredARGB().GetCount(), run.Threw ? 3 : 5);
    EXPECT_EQ(name, run.Threw ? 0xFF8040C0u : 0xFF402060u);
    EXPECT_EQ(comment, run.Threw ? 0xFF204060u : 0xFF102030u);
    // The three earlier variables stay dimmed whatever happened to the new ones.
    for (uint32_t colour : kept) EXPECT_EQ(colour, 0xFF404040u);
  });
  uint32_t colour = 0xFF808080;
  auto screen = MakeScreen();
  // The single-variable form, with its first allocation refused, registers nothing; whether it
  // threw is not checked.
  td::test::RunRefusingAllocation(0, [&] { screen->RegisterARGB(&colour); });
  EXPECT_EQ(screen->RegisteredARGB().GetCount(), 0);
}

// A new day value in place of the registered one, allocating nothing; an
// unknown variable keeps its value.
TEST(NightScreen, ADayValueIsReplacedInItsEntry) {
  uint32_t colour = 0xFF808080, unknown = 0xFF808080;
  auto screen = MakeScreen();
  screen->RegisterARGB(&colour);
  screen->SetNight(1);
  colour = 0xFF8040C0;
  // Arming a failure at allocation 0 and finding it unused afterwards shows that neither
  // replacement allocated.
  td::test::ArmAllocationFailure(0);
  screen->ReplaceDayARGB(&colour);
  screen->ReplaceDayARGB(&unknown);
  EXPECT_FALSE(td::test::DisarmAllocationFailure());
  // The new day value was stored and dimmed at once; the unknown variable was left alone and added
  // no entry.
  EXPECT_EQ(colour, 0xFF402060u);
  EXPECT_EQ(unknown, 0xFF808080u);
  EXPECT_EQ(screen->RegisteredARGB().GetCount(), 1);
  screen->SetNight(0);
  EXPECT_EQ(colour, 0xFF8040C0u);
}

TEST(NightScreen, DestructionReturnsToDay) {
  uint32_t colour = 0xFF808080;
  {
    auto screen = MakeScreen();
    screen->RegisterARGB(&colour);
    screen->SetNight(1);
    EXPECT_EQ(colour, 0xFF404040u);
  }
  // The variable is back to its day value once the deleter has freed the screen.
  EXPECT_EQ(colour, 0xFF808080u);
}

// One listener call: the id of the Record instance that heard it, and the change.
struct SCall {
  int listener;
  ENightScreenChange change;
  bool operator==(const SCall&) const = default;
};

struct SRecorder {
  std::vector<SCall> calls;
};

// Each kId gives a distinct function pointer, so several listeners can share one context and still
// be added and removed one by one.
template <int kId>
void TD_STDCALL Record(void* context, CNightScreen&, ENightScreenChange change) {
  static_cast<SRecorder*>(context)->calls.push_back({kId, change});
}

TEST(NightScreen, ListenersHearEachChangeOnceLastFirst) {
  auto screen = MakeScreen();
  SRecorder log;
  screen->AddListener(Record<1>, &log);
  screen->AddListener(Record<2>, &log);
  screen->AddListener(Record<3>, &log);
  screen->RemoveListener(Record<2>, &log);
  screen->RemoveListener(Record<2>, &log);  // unknown by now: ignored
  screen->SetNight(1);
  // Repeating the current state or brightness calls no listener, the removed listener 2 is never
  // called, and the last listener added is called first.
  screen->SetNight(1);
  screen->SetBrightness(0.75f);
  screen->SetBrightness(0.75f);
  screen->SetNight(0);
  screen->SetBrightness(0.5f);  // by day: stored only
  const std::vector<SCall> expected = {{3, nscNight},      {1, nscNight}, {3, nscBrightness},
                                       {1, nscBrightness}, {3, nscDay},   {1, nscDay}};
  EXPECT_EQ(log.calls, expected);
}

// Removes itself and the listener registered before it, then adds another.
void TD_STDCALL Rearrange(void* context, CNightScreen& screen, ENightScreenChange change) {
  SRecorder* log = static_cast<SRecorder*>(context);
  log->calls.push_back({9, change});
  // Changes made inside the round: Record<2> is not called in the night round, and Record<4> is
  // not called until the day round, where it comes before Record<1>.
  screen.RemoveListener(Rearrange, context);
  screen.RemoveListener(Record<2>, context);
  screen.AddListener(Record<4>, context);
}

TEST(NightScreen, ListenersMayChangeTheListDuringARound) {
  auto screen = MakeScreen();
  SRecorder log;
  screen->AddListener(Record<1>, &log);
  screen->AddListener(Record<2>, &log);
  screen->AddListener(Rearrange, &log);
  screen->SetNight(1);
  screen->SetNight(0);
  const std::vector<SCall> expected = {{9, nscNight}, {1, nscNight}, {4, nscDay}, {1, nscDay}};
  EXPECT_EQ(log.calls, expected);
}

TEST(NightScreen, DimsBuffersAndBitmaps) {
  auto screen = MakeScreen();
  uint32_t pixels[2][3] = {{0xFFFFFFFF, 0x80804020, 0x11223344},
                           {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}};
  // With a width of 2 and a stride of 12, the third uint32_t of each row lies outside the image.
  const SPixelBufferDesc desc{9, 12, 2, 2, 12, -12};
  screen->DimPixels(pixels, &desc);  // by day: nothing
  EXPECT_EQ(pixels[0][0], 0xFFFFFFFFu);
  screen->SetNight(1);
  screen->DimPixels(pixels, &desc);
  EXPECT_EQ(pixels[0][0], 0xFF7F7F7Fu);
  // Alpha is kept: 0x80804020 becomes 0x80402010.
  EXPECT_EQ(pixels[0][1], 0x80402010u);
  EXPECT_EQ(pixels[0][2], 0x11223344u);  // beyond the width
  EXPECT_EQ(pixels[1][1], 0xFF7F7F7Fu);
  // Rows upwards from the second one.
  const SPixelBufferDesc upwards{8, -12, 1, 2, -12, 12};
  screen->DimPixels(pixels[1], &upwards);
  // Starting at the second row with a negative stride, the one-pixel column dims pixels[1][0] and
  // then pixels[0][0], so 0x7F becomes 0x3F.
  EXPECT_EQ(pixels[1][0], 0xFF3F3F3Fu);
  EXPECT_EQ(pixels[0][0], 0xFF3F3F3Fu);
  // Refused: a 16-bit format, a stride shorter than a row, a negative size.
  const SPixelBufferDesc refused[] = {{5, 12, 2, 2, 12, -12},
                                      {9, 4, 2, 2, 4, -4},
                                      {9, 12, -1, 2, 12, -12},
                                      {9, 12, 2, -2, 12, -12}};
  for (const SPixelBufferDesc& d : refused) screen->DimPixels(pixels, &d);
  screen->DimPixels(nullptr, &desc);
  screen->DimPixels(pixels, nullptr);
  // None of the refused or null calls changed the pixels left by the last valid call.
  EXPECT_EQ(pixels[1][1], 0xFF7F7F7Fu);
  // 15 pixels: eight at a time, four, then one by one.
  auto bmp = MakeFilled(5, 3, 0x80FF8040);
  bmp->Row(2)[4] = 0xFF806040;
  // The distinct last pixel checks the one-by-one tail, where 0xFF806040 becomes 0xFF403020;
  // DimBitmap(nullptr) changes nothing.
  screen->DimBitmap(bmp.get());
  screen->DimBitmap(nullptr);
  for (int64_t i = 0; i < 14; ++i) EXPECT_EQ(bmp->Pixels()[i], 0x807F4020u) << i;
  EXPECT_EQ(bmp->Row(2)[4], 0xFF403020u);
}

TEST(NightScreen, SystemColoursAreDimmedAndRestored) {
  uint32_t before[kNightScreenSysColors];
  for (int i = 0; i < kNightScreenSysColors; ++i) before[i] = SystemColor(i);
  auto screen = MakeScreen();
  // The brightness is set before night, so the system colours are dimmed at 0.75 and must equal
  // DimCOLORREF of their saved values.
  screen->SetBrightness(0.75f);
  screen->SetNight(1);
  for (int i = 0; i < kNightScreenSysColors; ++i)
    EXPECT_EQ(SystemColor(i), screen->DimCOLORREF(before[i])) << i;
  screen->SetNight(0);
  for (int i = 0; i < kNightScreenSysColors; ++i) EXPECT_EQ(SystemColor(i), before[i]) << i;
}

TEST(NightScreen, InitializeKeepsOneScreen) {
  CNightScreen* first = InitializeNightScreen();
  ASSERT_NE(first, nullptr);
  // Repeated initialisation returns the same screen, and NightScreen() returns it as well.
  EXPECT_EQ(InitializeNightScreen(), first);
  EXPECT_EQ(NightScreen(), first);
}

}  // namespace
