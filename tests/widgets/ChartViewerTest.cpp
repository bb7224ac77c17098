// The chart viewer: its requester bits, the view operations on a view of the
// RD grid without charts, and drawing small charts of one colour a tile
// through a tile store that the tests load by hand.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "lib/charts/TCF2Chart.h"
#include "lib/charts/TileNotifier.h"
#include "lib/foundation/core/Exception.h"
#include "lib/geodesy/GeodeticRef.h"
#include "lib/geodesy/Geodetics.h"
#include "lib/geodesy/PixTransform.h"
#include "lib/widgets/ChartViewer.h"
#include "tests/AllocationSeam.h"
#include "tests/CaseScope.h"
#include "tests/charts/ChartFileTestSupport.h"
#include "tests/charts/TiledChartBuilder.h"
#include "tests/widgets/WidgetFixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The viewer sits at (kLeft, kTop) in its window and is kSide pixels square, so its centre pixel
// is (200 - 1) / 2 = 99.5 in both directions; ViewerPixel adds this offset to reach window pixels.
constexpr int32_t kLeft = 10, kTop = 30, kSide = 200;
// The colour the tests expect wherever no chart is drawn: an empty viewer, a removed chart, or the
// strip a drag uncovers.
constexpr uint32_t kBackground = 0x808080;

// Lets a unique_ptr release a chart through the chart's own DeleteThis call instead of delete.
struct SChartFree {
  void operator()(CTCF2Chart* chart) const { chart->DeleteThis(1); }
};
using TChart = std::unique_ptr<CTCF2Chart, SChartFree>;

// A chart of width x height pixels of `metres` a pixel, pixel (0, 0) at RD
// (155000, 463000); tile n has the colour colour(n).
struct SChartSpec {
  // Open turns `metres` into the chart's scale: 100 pixels span 100 * metres, so kFirst has 1 m a
  // pixel and kCoarse 2 m.
  uint32_t width, height;
  double metres;
  // Maps a tile number, counted across all levels from each level's `first`, to the single colour
  // that tile is filled with.
  std::function<uint32_t(uint32_t)> colour;
};

// Tile 0 gets 0x101010, tile 1 0x202020, tile 2 0x303030. None of these is 0, which ExpectedColour
// uses to mean "skip this pixel".
uint32_t FirstColours(uint32_t n) { return 0x101010 * (n + 1); }
// Tile 0 gets 0x400000 and tile 1 0x400010. These differ from FirstColours, so a pixel shows which
// of two charts was drawn on top.
uint32_t SecondColours(uint32_t n) { return 0x400000 + 0x10 * n; }

// The events the viewers raise.
struct SViewerLog {
  // Static, so that plain functions can serve as the viewer's event handlers and still record what
  // happened; Reset clears them before each test.
  static inline int visibleChanges = 0, viewChanges = 0, zooms = 0;
  static inline double queryFactor = 0;  // the factor a zoom query sets; 0: unchanged
  // The factor the viewer offered the query, recorded before any change; the zoom query test
  // expects the 2 it passed to ZoomAt.
  static inline double askedFactor = 0;
  static void VisibleChanged(CControl*, CControl*, TChartVisibilityList*) { ++visibleChanges; }
  static void ViewChanged(CControl*, CControl*) { ++viewChanges; }
  static void Zoomed(CControl*, CControl*) { ++zooms; }
  // Records the offered factor, then overrides it only when a test set queryFactor. With the
  // default 0, the viewer's own factor goes through.
  static void Query(CControl*, CControl*, TChartVisibilityList*, CGeodeticCalibration*,
                    const SPointD&, double& factor) {
    askedFactor = factor;
    if (queryFactor != 0) factor = queryFactor;
  }
  // Whether the viewer's pointer entries were cleared when the event came.
  static inline bool cursorEntriesCleared = true;
  // -1 until a zoom query has run, so a query that never came shows as a failed count.
  static inline int candidateCharts = -1;
  // ANDs over every call, so a single event that finds a leftover cursor entry keeps the flag
  // false for the rest of the test.
  static void CheckCursorEntries(CControl*, CControl* sender, TChartVisibilityList*) {
    const auto* viewer = static_cast<CTCF2ChartViewer*>(sender);
    cursorEntriesCleared = cursorEntriesCleared && viewer->ChartsAtCursor.GetCount() == 0 &&
                           viewer->TopChartAtCursor == nullptr &&
                           viewer->FinestChartAtCursor == nullptr;
  }
  // Records how many entries the viewer lists for the view it is about to zoom to, before the zoom
  // is applied.
  static void CountCandidateCharts(CControl*, CControl*, TChartVisibilityList* entries,
                                   CGeodeticCalibration*, const SPointD&, double&) {
    candidateCharts = entries->GetCount();
  }
  // Called in SetUp because static members keep their values from one test to the next.
  static void Reset() {
    cursorEntriesCleared = true;
    candidateCharts = -1;
    visibleChanges = viewChanges = zooms = 0;
    queryFactor = askedFactor = 0;
  }
};

// The narrower chart image first.
int32_t NarrowerFirst(CControl*, SChartVisibility* a, SChartVisibility* b) {
  // Negative when a is narrower. For the coarse chart (256 wide) against the fine one (512), 256 -
  // 512 = -256, so the coarse chart sorts first.
  return a->Chart->GetWidth() - b->Chart->GetWidth();
}

// Each test gets a shown window holding one viewer, a tile store the test drives itself, and the
// chart files and charts it opened; the viewer is reached through the raw pointer viewer_.
class ChartViewerTest : public WidgetTest {
 protected:
  // Run once for the suite, before any test calibrates a view.
  static void SetUpTestSuite() { GeodeticTablesInitialize(); }

  void SetUp() override {
    WidgetTest::SetUp();
    // Counters are cleared before the viewer exists, so nothing it raises during construction is
    // lost.
    SViewerLog::Reset();
    window_ = std::make_unique<CWindow>("", nullptr);
    viewer_ = new CTCF2ChartViewer(window_.get(), &store_);
    viewer_->SetBounds(kLeft, kTop, kSide, kSide);
    window_->Show();
    // Lets the window paint once, so pixel reads start from a drawn viewer.
    Pump();
  }

  // Frees whatever viewer a test left: the requester bits are process-wide.
  void TearDown() override {
    window_.reset();
    // Asks each of the kMaxViewers slots for its viewer and deletes it; free slots give nullptr,
    // and delete of a null pointer does nothing.
    for (int32_t bit = 0; bit < CTCF2ChartViewer::kMaxViewers; ++bit) delete LiveChartViewer(bit);
    WidgetTest::TearDown();
  }

  // Builds a three-level tiled chart file from the spec, writes it to disk and opens it. The
  // returned pointer stays owned by charts_ until the fixture is destroyed.
  CTCF2Chart* Open(const SChartSpec& spec) {
    STiledChart layout;
    layout.width = spec.width;
    layout.height = spec.height;
    layout.levels = 3;
    layout.colour = spec.colour;
    layout.tag.pixelStep = 100;
    layout.tag.mapStep = 100 * spec.metres;
    // Numbering by files_.size() gives viewer0.tcf, viewer1.tcf and so on, so the charts of one
    // test never share a file.
    const std::string name = "viewer" + std::to_string(files_.size()) + ".tcf";
    files_.push_back(std::make_unique<CChartFileOnDisk>(TiledChartFile(layout), name.c_str()));
    uint32_t warnings = 0, error = 0;
    charts_.emplace_back(TCF2ChartCreate(files_.back()->Path(), warnings, error));
    // A chart that failed to open fails the test here; it is still pushed into charts_.
    EXPECT_EQ(error, 0u);
    return charts_.back().get();
  }

  // A view of the viewer's size with `metres` a pixel, north up, whose
  // top-left pixel lies at the RD point (x0, y0).
  void GiveView(double x0 = 155100, double y0 = 462900, double metres = 1) {
    SGeodeticRef ref;
    GeodeticRefInitRD(ref);
    // Pixels (0, 0) and (100, 100) are tied to RD points 100 * metres apart. x grows east and y
    // shrinks downward, so with the defaults pixel (100, 100) lies at RD (155200, 462800).
    const SPointD p1{0, 0}, p2{100, 100}, m1{x0, y0}, m2{x0 + 100 * metres, y0 - 100 * metres};
    CGeodeticCalibration view;
    // The test stops here unless Calibrate2 returns 0 or 1.
    ASSERT_LE(view.Calibrate2(&p1, &p2, &m1, &m2, kSide, kSide, &ref), 1u);
    viewer_->SetView(&view);
  }

  SGeo2D GeoAt(double x, double y) {
    SGeo2D geo;
    const SPointD p{x, y};
    viewer_->View->PixToGeoWGS84(&geo, &p);
    return geo;
  }

  SPointD ProjAt(double x, double y) {
    SPointD proj;
    const SPointD p{x, y};
    viewer_->View->PixToProj(&proj, &p);
    return proj;
  }

  SPointD PixOfProj(const SPointD& proj) {
    SPointD p;
    viewer_->View->ProjToPix(&p, &proj);
    return p;
  }

  // The projected length of a one-pixel step down at the centre.
  double ProjStep() {
    const SPointD a = ProjAt(99.5, 99.5), b = ProjAt(99.5, 100.5);
    return std::hypot(b.x - a.x, b.y - a.y);
  }

  SPointD PixOf(const SGeo2D& geo) {
    SPointD p;
    viewer_->View->GeoWGS84ToPix(&p, &geo);
    return p;
  }

  // View pixels are read from the window, offset by the viewer's position in it.
  static uint32_t ViewerPixel(int32_t x, int32_t y) { return Pixel(kLeft + x, kTop + y); }

  // The colour the chart shows at a view pixel, by the chart's own
  // calibration: the tile of that chart pixel at the level; 0 when the pixel
  // lies within two pixels of a tile edge or off the chart.
  uint32_t ExpectedColour(CTCF2Chart& chart, const SChartSpec& spec, int32_t level, int32_t x,
                          int32_t y) {
    SPointD c;
    // Maps the view pixel into the chart's pixels through both calibrations, so the expectation
    // follows any zoom or turn of the view.
    PixTransform(c, chart.GetCalibration(), SPointD{double(x), double(y)}, *viewer_->View);
    // A level-n tile covers 256 * 2^n chart pixels: 256 at level 0, 512 at level 1, 1024 at level
    // 2.
    const double side = 256.0 * (1 << level);
    // Tile coordinates of the pixel's centre. Chart pixel (300, 100) at level 0 gives tx = 300.5 /
    // 256 = 1.17 and ty = 0.39, which is column 1, row 0.
    const double tx = (c.x + 0.5) / side, ty = (c.y + 0.5) / side;
    const double margin = 3.0 / 256;  // three pixels of the level
    if (tx < 0 || ty < 0 || c.x > spec.width - 0.5 || c.y > spec.height - 0.5) return 0;
    // Pixels too near a tile edge are skipped because resampling there may blend neighbouring
    // tiles. At tx = 1.005 the fraction 0.005 is below 3/256 = 0.0117, so the pixel is skipped.
    if (tx - std::floor(tx) < margin || std::ceil(tx) - tx < margin ||
        ty - std::floor(ty) < margin || std::ceil(ty) - ty < margin)
      return 0;
    const std::vector<STiledLevel> levels = TiledLevels(spec.width, spec.height, 3);
    const STiledLevel& l = levels[level];
    // The tile's number is first + row * across + column; at level 0 of a 512-pixel chart (two
    // tiles across), tile (1, 0) is first + 1.
    return spec.colour(l.first + uint32_t(ty) * l.across + uint32_t(tx));
  }

  // Every 7th view pixel that lies well inside a tile shows its tile's colour.
  void ExpectTiles(CTCF2Chart& chart, const SChartSpec& spec, int32_t level) {
    int checked = 0;
    // Samples x and y at 3, 10, …, 199: 29 x 29 = 841 pixels spread over the whole view.
    for (int32_t y = 3; y < kSide; y += 7)
      for (int32_t x = 3; x < kSide; x += 7) {
        const uint32_t expected = ExpectedColour(chart, spec, level, x, y);
        if (expected == 0) continue;
        ++checked;
        // ASSERT stops at the first wrong pixel and reports its coordinates, instead of flooding
        // the log.
        ASSERT_EQ(ViewerPixel(x, y), expected) << x << "," << y;
      }
    // Requires more than 100 checked pixels, so a view mostly off the chart or on tile edges
    // cannot pass on almost nothing.
    EXPECT_GT(checked, 100);
  }

  void LoadAllTiles() {
    // Loads queued tiles one at a time on the test's own thread until LoadNext reports that none
    // are left, so no timing is involved.
    while (store_.LoadNext()) {
    }
  }

  // Members are destroyed in reverse order of declaration: the window first, then the charts, then
  // their files, and the store last.
  CTCF2TileStore store_;
  std::vector<std::unique_ptr<CChartFileOnDisk>> files_;
  std::vector<TChart> charts_;
  std::unique_ptr<CWindow> window_;
  CTCF2ChartViewer* viewer_ = nullptr;
};

// 512 x 512 pixels at 1 m from RD (155000, 463000): a 512 m square reaching 155512 east and 462488
// north, in 2 x 2 level-0 tiles.
const SChartSpec kFirst{512, 512, 1, FirstColours};
// The same 512 m square, but at 2 m a pixel, so it fills a single level-0 tile.
const SChartSpec kCoarse{256, 256, 2, SecondColours};

// Requester bits ---------------------------------------------------------------

TEST_F(ChartViewerTest, SixteenViewersTakeTheBitsInOrderAndAFreedBitIsTakenAgain) {
  std::vector<CTCF2ChartViewer*> viewers{viewer_};
  // SetUp's viewer is the process's only live one here, so it holds the lowest bit.
  EXPECT_EQ(viewer_->InstanceBit, 1);
  for (int i = 1; i < 16; ++i) {
    viewers.push_back(new CTCF2ChartViewer(window_.get(), &store_));
    EXPECT_EQ(viewers.back()->InstanceBit, 1 << i);
  }
  // A seventeenth viewer finds no free bit and throws.
  EXPECT_THROW(new CTCF2ChartViewer(window_.get(), &store_), CChartViewerError);
  EXPECT_EQ(window_->GetControlCount(), 1 + 16);  // the caption and the viewers
  // Deleting the sixth viewer frees bit 1 << 5. The next viewer, even one without a parent, takes
  // exactly that bit, and deleting it empties the slot again. The other fifteen viewers are left
  // for TearDown.
  delete viewers[5];
  auto* again = new CTCF2ChartViewer(nullptr, &store_);
  EXPECT_EQ(again->InstanceBit, 1 << 5);
  EXPECT_EQ(LiveChartViewer(5), again);
  delete again;
  EXPECT_EQ(LiveChartViewer(5), nullptr);
}

// A viewer that cannot be made keeps no requester bit and no live entry. Only
// a process's first viewer registers the tile message's handler, which
// allocates: ctest also runs this suite alone in a process of its own
// (widgets_first_chart_viewer), where the walk refuses that allocation too.
class ChartViewerConstructionTest : public WidgetTest {};

// For each allocation the walk reaches, construction runs with that allocation refused. Whether it
// then throws or not, no slot may keep a viewer afterwards.
TEST_F(ChartViewerConstructionTest, AViewerThatCannotBeMadeKeepsNoBitAndNoLiveEntry) {
  CTCF2TileStore store;
  CWindow window("", nullptr);
  const int32_t allocations = td::test::WalkAllocations([&](int32_t n) {
    td::test::RunRefusingAllocation(n, [&] { delete new CTCF2ChartViewer(&window, &store); });
    for (int32_t bit = 0; bit < CTCF2ChartViewer::kMaxViewers; ++bit)
      EXPECT_EQ(LiveChartViewer(bit), nullptr) << "allocation " << n << " refused, bit " << bit;
  });
  // The walk met at least one allocation, so the loop above did check something.
  EXPECT_GT(allocations, 0);
  const auto viewer = std::make_unique<CTCF2ChartViewer>(&window, &store);
  // After every refused attempt, a real viewer still gets the first bit and slot 0, so no failed
  // construction kept one.
  EXPECT_EQ(viewer->InstanceBit, 1);
  EXPECT_EQ(LiveChartViewer(0), viewer.get());
}

// The view without charts --------------------------------------------------

TEST_F(ChartViewerTest, WithoutAViewEverythingReadsZeroAndOnlyTheBackgroundIsDrawn) {
  // The centre pixel comes from the bounds alone, so it is set even before there is a view.
  EXPECT_EQ(viewer_->CentrePix.x, 99.5);
  EXPECT_EQ(viewer_->CentrePix.y, 99.5);
  // Zoom, turn and shift do nothing without a view: no event, no rotation.
  viewer_->ZoomAt(2, SPointD{10, 10}, false);
  viewer_->SetRotation(1);
  viewer_->ShiftView(5, 5);
  // The pointer's pixel is still stored, while its geographic and projected positions stay 0.
  Mouse(*viewer_, WM_MOUSEMOVE, 50, 60);
  EXPECT_EQ(viewer_->CursorPix.x, 50);
  EXPECT_EQ(viewer_->CursorPix.y, 60);
  EXPECT_EQ(viewer_->View, nullptr);
  EXPECT_EQ(viewer_->Rotation, 0);
  EXPECT_EQ(viewer_->PixelSize, 0);
  EXPECT_EQ(viewer_->ViewRadius, 0);
  EXPECT_EQ(viewer_->CursorGeo.lat, 0);
  EXPECT_EQ(viewer_->CursorProj.x, 0);
  EXPECT_EQ(SViewerLog::zooms, 0);
  viewer_->RepaintNow();
  EXPECT_EQ(ViewerPixel(0, 0), kBackground);
  EXPECT_EQ(ViewerPixel(kSide - 1, kSide - 1), kBackground);
  EXPECT_EQ(Pixel(kLeft - 1, kTop), 0xFFFFFFu);  // the window around it
}

TEST_F(ChartViewerTest, SetViewDescribesTheViewAndRaisesTheChange) {
  // The handler is set before GiveView, so the first SetView is counted.
  viewer_->OnViewChange = SViewerLog::ViewChanged;
  GiveView();
  ASSERT_NE(viewer_->View, nullptr);
  EXPECT_EQ(SViewerLog::viewChanges, 1);
  EXPECT_NEAR(viewer_->PixelSize, 1.0, 0.005);  // RD scale near Amersfoort
  const SGeo2D centre = GeoAt(99.5, 99.5);
  // ViewCentre is the WGS84 position of the centre pixel (99.5, 99.5).
  EXPECT_DOUBLE_EQ(viewer_->ViewCentre.lat, centre.lat);
  EXPECT_DOUBLE_EQ(viewer_->ViewCentre.lon, centre.lon);
  // Half the diagonal of 200 m x 200 m.
  EXPECT_NEAR(viewer_->ViewRadius, 100 * std::sqrt(2.0), 1.0);
  // Clearing the view zeroes its description and counts as a second view change.
  viewer_->SetView(nullptr);
  EXPECT_EQ(viewer_->View, nullptr);
  EXPECT_EQ(viewer_->PixelSize, 0);
  EXPECT_EQ(SViewerLog::viewChanges, 2);
}

TEST_F(ChartViewerTest, ZoomAtTwoKeepsThePositionUnderThePointAndHalvesThePixelSize) {
  viewer_->OnZoom = SViewerLog::Zoomed;
  GiveView();
  const double before = viewer_->PixelSize;
  const struct {
    double x, y;
    bool keepCentre;
  } cases[] = {{30, 40, false}, {180, 5, false}, {50, 50, true}};
  for (const auto& c : cases) {
    // Each case starts from the same fresh view, so every zoom halves the same `before`.
    GiveView();
    // The RD point that must stay put: the one under the centre when keepCentre is set, otherwise
    // the one under the zoom point. For {30, 40}, RD (155130, 462860) must still lie at pixel (30,
    // 40).
    const SPointD fixed = ProjAt(c.keepCentre ? 99.5 : c.x, c.keepCentre ? 99.5 : c.y);
    viewer_->ZoomAt(2, SPointD{c.x, c.y}, c.keepCentre);
    const SPointD p = PixOfProj(fixed);
    EXPECT_NEAR(p.x, c.keepCentre ? 99.5 : c.x, 1e-6);
    EXPECT_NEAR(p.y, c.keepCentre ? 99.5 : c.y, 1e-6);
    EXPECT_NEAR(viewer_->PixelSize, before / 2, 1e-6);
  }
  // One zoom event for each of the three cases.
  EXPECT_EQ(SViewerLog::zooms, 3);
}

TEST_F(ChartViewerTest, ZoomByOneOnlyReportsAndAFactorNotAboveZeroDoesNothing) {
  viewer_->OnZoom = SViewerLog::Zoomed;
  viewer_->OnViewChange = SViewerLog::ViewChanged;
  GiveView();
  // A factor of exactly 1 leaves the scale alone but is still reported as one zoom and one view
  // change.
  viewer_->ZoomAt(1.0, SPointD{20, 20}, false);
  EXPECT_EQ(SViewerLog::zooms, 1);
  EXPECT_EQ(SViewerLog::viewChanges, 1);
  // Zero, negative, NaN and infinite factors are all ignored, with no event raised.
  for (double factor : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity()})
    viewer_->ZoomAt(factor, SPointD{20, 20}, false);
  EXPECT_EQ(SViewerLog::zooms, 1);
  EXPECT_EQ(SViewerLog::viewChanges, 1);
}

TEST_F(ChartViewerTest, AZoomQueryMayChangeOrCancelTheFactor) {
  viewer_->OnZoom = SViewerLog::Zoomed;
  viewer_->OnZoomQuery = SViewerLog::Query;
  const struct {
    double set;       // what the query makes of the factor 2
    double expected;  // the pixel size afterwards, relative
    int zooms;
  } cases[] = {{0, 0.5, 1},
               {4, 0.25, 1},
               {1, 1, 1},
               {-1, 1, 0},
               {std::numeric_limits<double>::quiet_NaN(), 1, 0}};
  // The query can set 0 (the factor 2 stands, size x 0.5), 4 (size x 0.25) or 1 (size unchanged,
  // yet one zoom is reported). A value of -1 or NaN cancels the zoom with no event.
  for (const auto& c : cases) {
    GiveView();
    // Cleared for each case, so each case counts only its own zoom.
    SViewerLog::zooms = 0;
    SViewerLog::queryFactor = c.set;
    const double before = viewer_->PixelSize;
    viewer_->ZoomAt(2, SPointD{60, 70}, false);
    EXPECT_EQ(SViewerLog::askedFactor, 2);
    EXPECT_NEAR(viewer_->PixelSize, before * c.expected, 1e-6) << c.set;
    EXPECT_EQ(SViewerLog::zooms, c.zooms) << c.set;
  }
}

TEST_F(ChartViewerTest, SetRotationTurnsAboutTheCentreAndTheSameAngleDoesNothing) {
  viewer_->OnViewChange = SViewerLog::ViewChanged;
  GiveView();
  const SGeo2D centre = viewer_->ViewCentre;
  const double size = viewer_->PixelSize;
  const SPointD centrePix{99.5, 99.5};
  // North's angle at the centre before the turn, compared below to show the turn by π/6.
  const double north = viewer_->View->GetNorthAngle(&centrePix);
  const double step = ProjStep();
  viewer_->SetRotation(kPi / 6);
  EXPECT_EQ(viewer_->Rotation, kPi / 6);
  // One change from GiveView and one from the turn.
  EXPECT_EQ(SViewerLog::viewChanges, 2);
  EXPECT_NEAR(viewer_->ViewCentre.lat, centre.lat, 1e-10);
  EXPECT_NEAR(viewer_->ViewCentre.lon, centre.lon, 1e-10);
  // A one-pixel step covers the same projected distance after the turn, so the scale is kept.
  EXPECT_NEAR(ProjStep(), step, 1e-9);
  EXPECT_NEAR(viewer_->PixelSize, size, 0.002);  // ground distances on the sphere
  // North turns by the angle: what lay straight up now lies turned.
  EXPECT_NEAR(std::fabs(viewer_->View->GetNorthAngle(&centrePix) - north), kPi / 6, 1e-6);
  EXPECT_NEAR(viewer_->View->GetRotation(), kPi / 6, 1e-6);
  // Setting the angle it already has raises no further change.
  viewer_->SetRotation(kPi / 6);
  EXPECT_EQ(SViewerLog::viewChanges, 2);
}

TEST_F(ChartViewerTest, CentreOnAndShiftViewMoveWithoutScaleOrTurn) {
  GiveView();
  const double size = viewer_->PixelSize;
  // The target lies under pixel (20, 170) before the view is centred on it.
  const SGeo2D target = GeoAt(20, 170);
  viewer_->CentreOn(target);
  const SPointD p = PixOf(target);
  // Positions go through the datum shift and back: millimetres.
  EXPECT_NEAR(p.x, 99.5, 0.01);
  EXPECT_NEAR(p.y, 99.5, 0.01);
  EXPECT_NEAR(viewer_->PixelSize, size, 1e-6);
  // The point shown at (53, 43) ends at (40, 50): ShiftView(13, -7) moves the view 13 pixels right
  // and 7 up, so the picture moves the other way.
  const SPointD shown = ProjAt(40 + 13, 50 - 7);
  viewer_->ShiftView(13, -7);
  const SPointD q = PixOfProj(shown);
  EXPECT_NEAR(q.x, 40, 1e-6);
  EXPECT_NEAR(q.y, 50, 1e-6);
}

TEST_F(ChartViewerTest, SetBoundsKeepsTheCentrePixelSizeAndTurnAndShowsMore) {
  GiveView();
  viewer_->SetRotation(0.4);
  const SGeo2D centre = viewer_->ViewCentre;
  const double size = viewer_->PixelSize;
  const SPointD corner = ProjAt(0, 0);
  viewer_->SetBounds(kLeft, kTop, 300, 120);
  // A 300 x 120 viewer has its centre pixel at (149.5, 59.5).
  EXPECT_EQ(viewer_->CentrePix.x, 149.5);
  EXPECT_EQ(viewer_->CentrePix.y, 59.5);
  EXPECT_EQ(viewer_->BackBuffer.Width(), 300);
  EXPECT_EQ(viewer_->BackBuffer.Height(), 120);
  EXPECT_NEAR(viewer_->ViewCentre.lat, centre.lat, 1e-10);
  EXPECT_NEAR(viewer_->ViewCentre.lon, centre.lon, 1e-10);
  EXPECT_NEAR(viewer_->PixelSize, size, 1e-6);
  EXPECT_NEAR(viewer_->View->GetRotation(), 0.4, 1e-6);
  // The old top-left pixel keeps its offset from the centre.
  const SPointD p = PixOfProj(corner);
  // The old corner sat at (-99.5, -99.5) from the centre; against the new centre that is 149.5 -
  // 99.5 = 50 and 59.5 - 99.5 = -40. The turn does not change this, because the offset is kept in
  // the turned view.
  EXPECT_NEAR(p.x, 0 + 50, 1e-6);
  EXPECT_NEAR(p.y, 0 - 40, 1e-6);
}

TEST_F(ChartViewerTest, PointerEventsStoreTheCursorPositions) {
  GiveView();
  Mouse(*viewer_, WM_MOUSEMOVE, 25, 75);
  EXPECT_TRUE(viewer_->PointerMoved);
  // At 1 m a pixel from RD (155100, 462900), pixel (25, 75) is RD (155125, 462825).
  EXPECT_NEAR(viewer_->CursorProj.x, 155100 + 25, 1e-6);
  EXPECT_NEAR(viewer_->CursorProj.y, 462900 - 75, 1e-6);
  const SGeo2D geo = GeoAt(25, 75);
  EXPECT_DOUBLE_EQ(viewer_->CursorGeo.lat, geo.lat);
  EXPECT_DOUBLE_EQ(viewer_->CursorGeo.lon, geo.lon);
  viewer_->MouseDown(30, 35);
  // A button press clears PointerMoved and updates all three cursor positions.
  EXPECT_FALSE(viewer_->PointerMoved);
  EXPECT_EQ(viewer_->CursorPix.x, 30);
  EXPECT_NEAR(viewer_->CursorProj.y, 462900 - 35, 1e-6);
  viewer_->MouseUp(31, 36);
  EXPECT_EQ(viewer_->CursorPix.y, 36);
  // A context popup moves the cursor too: (5, 6) is RD x 155105.
  viewer_->ContextPopup(5, 6);
  EXPECT_NEAR(viewer_->CursorProj.x, 155105, 1e-6);
  SViewerLog::zooms = 0;
  viewer_->OnZoom = SViewerLog::Zoomed;
  const SPointD under = viewer_->CursorProj;
  // Zooms about the last cursor position, (5, 6), which keeps its RD point.
  viewer_->ZoomAtCursor(3);
  EXPECT_EQ(SViewerLog::zooms, 1);
  const SPointD p = PixOfProj(under);
  EXPECT_NEAR(p.x, 5, 1e-6);
  EXPECT_NEAR(p.y, 6, 1e-6);
}

// With charts -------------------------------------------------------------------

TEST_F(ChartViewerTest, PlaceholdersFirstThenThePictureOnceTheTilesArrive) {
  CTCF2Chart* chart = Open(kFirst);
  viewer_->AddChart(chart);
  // The chart has 1 m a pixel, so fitting it gives a zoom of about 1.
  viewer_->FitChart(chart);
  ASSERT_EQ(viewer_->VisibleCharts.GetCount(), 1);
  EXPECT_NEAR(viewer_->VisibleCharts[0]->Zoom, 1.0, 0.002);
  viewer_->RepaintNow();  // the tiles are asked for
  // The first render only queues the four level-0 tiles and draws nothing of the chart.
  EXPECT_EQ(store_.GetQueuedCount(), 4);
  EXPECT_EQ(ViewerPixel(100, 100), kBackground);
  viewer_->InvalidateView();
  viewer_->RepaintNow();  // still loading: the placeholder stands in
  EXPECT_TRUE(viewer_->TilesMissing);
  const uint32_t p = ViewerPixel(40, 40);
  // A placeholder may be white or black.
  EXPECT_TRUE(p == 0xFFFFFF || p == 0) << std::hex << p;
  LoadAllTiles();
  // Pump delivers the tile message, which triggers the repaint that draws the tiles.
  Pump();  // the tile message, then the paint
  EXPECT_FALSE(viewer_->TilesMissing);
  ExpectTiles(*chart, kFirst, 0);
}

TEST_F(ChartViewerTest, TilesAskedForAtTheFirstRenderShowWhenTheyArrive) {
  CTCF2Chart* chart = Open(kFirst);
  viewer_->AddChart(chart);
  viewer_->FitChart(chart);
  // A single render queues the tiles; the message that comes once they load must redraw without
  // any further render call from the test.
  viewer_->RepaintNow();
  EXPECT_EQ(ViewerPixel(100, 100), kBackground);
  LoadAllTiles();
  Pump();
  ExpectTiles(*chart, kFirst, 0);
}

TEST_F(ChartViewerTest, TheLevelFollowsTheZoomAndATurnedViewShowsTheTurnedTiles) {
  CTCF2Chart* chart = Open(kFirst);
  viewer_->AddChart(chart);
  const struct {
    double zoom, angle;
    int32_t level;
  } cases[] = {{1, 0, 0}, {0.5, 0, 1}, {0.25, 0, 2}, {1, kPi / 6, 0}, {0.5, -1.0, 1}};
  for (const auto& c : cases) {
    viewer_->FitChart(chart);
    // A factor below 1 zooms out about the centre, making chart pixels smaller on screen.
    viewer_->ZoomAt(c.zoom, viewer_->CentrePix, true);
    viewer_->SetRotation(c.angle);
    // Two render-and-load passes, so tiles queued by the second render are loaded as well.
    for (int pass = 0; pass < 2; ++pass) {
      viewer_->InvalidateView();
      viewer_->RepaintNow();
      LoadAllTiles();
    }
    Pump();
    viewer_->InvalidateView();
    viewer_->RepaintNow();
    // Labels any failure inside with the level under test.
    const td::test::CaseScope caseScope(c.level);
    ExpectTiles(*chart, kFirst, c.level);
  }
}

TEST_F(ChartViewerTest, AChartIsAddedOnceAndRemovingItWithdrawsItsTiles) {
  CTCF2Chart* chart = Open(kFirst);
  viewer_->AddChart(chart);
  // Adding the same chart twice leaves one entry.
  viewer_->AddChart(chart);
  EXPECT_EQ(viewer_->Charts.GetCount(), 1);
  viewer_->FitChart(chart);
  viewer_->RepaintNow();
  EXPECT_EQ(store_.GetQueuedCount(), 4);
  // The chart records which viewers await its tiles by their bits; here only this viewer's.
  EXPECT_EQ(chart->GetPending(), viewer_->InstanceBit);
  viewer_->RemoveChart(chart);
  // Removing the chart withdraws its four queued tiles and clears its pending bits.
  EXPECT_EQ(store_.GetQueuedCount(), 0);
  EXPECT_EQ(chart->GetPending(), 0);
  EXPECT_EQ(viewer_->Charts.GetCount(), 0);
  EXPECT_EQ(viewer_->VisibleCharts.GetCount(), 0);
  viewer_->RemoveChart(chart);  // not there: nothing
}

TEST_F(ChartViewerTest, RemoveAllChartsWithdrawsTheTilesOfEveryChart) {
  CTCF2Chart* fine = Open(kFirst);
  CTCF2Chart* coarse = Open(kCoarse);
  // A view from RD (155050, 462950) over the corner both charts share.
  GiveView(155050, 462950);
  viewer_->AddChart(fine);
  viewer_->AddChart(coarse);
  viewer_->RepaintNow();
  EXPECT_EQ(store_.GetQueuedCount(), 2);  // the first tile of each
  viewer_->RemoveAllCharts();
  EXPECT_EQ(store_.GetQueuedCount(), 0);
  EXPECT_EQ(viewer_->Charts.GetCount(), 0);
  EXPECT_EQ(viewer_->VisibleCharts.GetCount(), 0);
  // With the charts gone, the repaint shows only background.
  viewer_->RepaintNow();
  EXPECT_EQ(ViewerPixel(100, 100), kBackground);
}

TEST_F(ChartViewerTest, ADetachedViewerIsNotToldOfArrivingTiles) {
  CTCF2Chart* chart = Open(kFirst);
  viewer_->AddChart(chart);
  viewer_->FitChart(chart);
  viewer_->RepaintNow();
  viewer_->DetachFromTileManager();
  LoadAllTiles();
  MSG msg;
  // Peeked with PM_NOREMOVE: the window's queue holds no message in that range, although the store
  // loaded all four tiles.
  EXPECT_FALSE(PeekMessageA(&msg, window_->Handle, 0x2700, 0x2700, PM_NOREMOVE));
  EXPECT_EQ(store_.GetLoadedCount(), 4);
}

TEST_F(ChartViewerTest, AChartThatLeavesTheViewLeavesTheListAndItsTilesAreWithdrawn) {
  CTCF2Chart* chart = Open(kFirst);
  viewer_->AddChart(chart);
  viewer_->FitChart(chart);
  viewer_->RepaintNow();
  EXPECT_EQ(store_.GetQueuedCount(), 4);
  // Moves 5000 pixels east, about 5 km at the fitted scale, well past the 512 m chart.
  viewer_->ShiftView(5000, 0);
  EXPECT_EQ(viewer_->VisibleCharts.GetCount(), 0);
  EXPECT_EQ(store_.GetQueuedCount(), 0);
}

TEST_F(ChartViewerTest, TheVisibleChartsEventSeesNoPointerEntriesIntoTheOldList) {
  viewer_->AddChart(Open(kFirst));
  GiveView(155050, 462950);
  // The pointer at (20, 20) lies over the chart, so the cursor entries are filled.
  Mouse(*viewer_, WM_MOUSEMOVE, 20, 20);
  ASSERT_NE(viewer_->FinestChartAtCursor, nullptr);
  viewer_->OnVisibleChartsChange = SViewerLog::CheckCursorEntries;
  viewer_->Refresh();
  // The shift rebuilds the visible list, and the handler checks that the cursor entries were
  // already empty when the event came.
  viewer_->ShiftView(3, 3);
  EXPECT_TRUE(SViewerLog::cursorEntriesCleared);
  // The cursor entries are filled again once the rebuild is done.
  EXPECT_NE(viewer_->FinestChartAtCursor, nullptr);
}

// The visible entries, then the entries at the cursor, the top and the
// finest one, each list closed by a null.
std::vector<SChartVisibility*> EntriesOf(const CTCF2ChartViewer& viewer) {
  std::vector<SChartVisibility*> entries;
  for (const TChartVisibilityList* list : {&viewer.VisibleCharts, &viewer.ChartsAtCursor}) {
    for (int32_t i = 0; i < list->GetCount(); ++i) entries.push_back(list->GetAt(i));
    // The null closing each list makes a change in a list's length show in the comparison.
    entries.push_back(nullptr);
  }
  entries.push_back(viewer.TopChartAtCursor);
  entries.push_back(viewer.FinestChartAtCursor);
  return entries;
}

std::vector<CTCF2Chart*> ChartsOf(const std::vector<SChartVisibility*>& entries) {
  std::vector<CTCF2Chart*> charts;
  // Nulls stay nulls, so entries and charts line up one to one.
  for (const SChartVisibility* entry : entries) charts.push_back(entry ? entry->Chart : nullptr);
  return charts;
}

// Two charts cover the view; rebuilding a list with each allocation refused
// in turn either leaves every entry as it was or lists the same charts again.
// The pointer lies off the charts while the visible list is rebuilt, over
// both while it moves.
TEST_F(ChartViewerTest, ListsRebuiltWhileMemoryRunsOutAreWholeOrAsTheyWere) {
  viewer_->AddChart(Open(kFirst));
  viewer_->AddChart(Open(kCoarse));
  GiveView(155050, 462950);
  const struct {
    const char* name;
    int32_t pointer;  // x and y of the pointer before
    int32_t listed;   // entries in the lists, nulls closing them included
    std::function<void()> rebuild;
  } cases[] = {
      {"visible charts", -500, 6, [&] { viewer_->Refresh(); }},
      {"charts at the cursor", 20, 8, [&] { viewer_->MouseMove(30, 30); }},
  };
  for (const auto& c : cases) {
    viewer_->MouseMove(c.pointer, c.pointer);
    const std::vector<CTCF2Chart*> charts = ChartsOf(EntriesOf(*viewer_));
    ASSERT_EQ(charts.size(), size_t(c.listed)) << c.name;
    const int32_t allocations = td::test::WalkAllocations([&](int32_t n) {
      const std::vector<SChartVisibility*> before = EntriesOf(*viewer_);
      const bool threw = td::test::RunRefusingAllocation(n, c.rebuild).Threw;
      const std::vector<SChartVisibility*> after = EntriesOf(*viewer_);
      // A refused rebuild must leave the very same entry pointers; a finished one may make new
      // entries but must list the same charts.
      if (threw)
        EXPECT_EQ(after, before) << c.name << ", allocation " << n;
      else
        EXPECT_EQ(ChartsOf(after), charts) << c.name << ", allocation " << n;
    });
    EXPECT_GT(allocations, 0) << c.name;
  }
}

TEST_F(ChartViewerTest, AZoomQueryListsTheChartsOfTheCandidateView) {
  // Spans RD 155000 .. 155512 east.
  viewer_->AddChart(Open(kFirst));  // RD 155000 .. 155512 east
  GiveView(155700, 462900);         // 200 m further east: the chart is not in view
  EXPECT_EQ(viewer_->VisibleCharts.GetCount(), 0);
  viewer_->OnZoomQuery = SViewerLog::CountCandidateCharts;
  // A factor of 0.1 makes 10 m a pixel, so the view centred near 155800 spans about 154800 ..
  // 156800 and takes in the chart.
  viewer_->ZoomAt(0.1, viewer_->CentrePix, true);  // 2 km across
  // The query already sees the chart of the view being zoomed to.
  EXPECT_EQ(SViewerLog::candidateCharts, 1);
  EXPECT_EQ(viewer_->VisibleCharts.GetCount(), 1);
}

TEST_F(ChartViewerTest, AnUpdateRebuildsTheVisibleChartsOnceAtItsEnd) {
  viewer_->OnVisibleChartsChange = SViewerLog::VisibleChanged;
  GiveView(155050, 462950);
  SViewerLog::visibleChanges = 0;
  // Nested updates: closing the inner one leaves the outer still open.
  viewer_->BeginUpdate();
  viewer_->BeginUpdate();
  viewer_->AddChart(Open(kFirst));
  viewer_->AddChart(Open(kCoarse));
  viewer_->EndUpdate();
  EXPECT_EQ(SViewerLog::visibleChanges, 0);
  EXPECT_EQ(viewer_->VisibleCharts.GetCount(), 0);
  // Only the outermost EndUpdate rebuilds, listing both charts in a single event.
  viewer_->EndUpdate();
  EXPECT_EQ(SViewerLog::visibleChanges, 1);
  EXPECT_EQ(viewer_->VisibleCharts.GetCount(), 2);
}

TEST_F(ChartViewerTest, CompareChartsOrdersTheVisibleChartsAndTheFirstIsDrawnOnTop) {
  CTCF2Chart* fine = Open(kFirst);
  CTCF2Chart* coarse = Open(kCoarse);
  GiveView(155050, 462950);
  viewer_->AddChart(fine);
  viewer_->AddChart(coarse);
  ASSERT_EQ(viewer_->VisibleCharts.GetCount(), 2);
  // Without a comparer the fine chart comes first.
  EXPECT_EQ(viewer_->VisibleCharts[0]->Chart, fine);
  viewer_->CompareCharts = NarrowerFirst;
  // Refresh sorts with the new comparer: 256 - 512 < 0 puts the coarse chart first.
  viewer_->Refresh();
  ASSERT_EQ(viewer_->VisibleCharts.GetCount(), 2);
  EXPECT_EQ(viewer_->VisibleCharts[0]->Chart, coarse);
  for (int pass = 0; pass < 2; ++pass) {
    viewer_->InvalidateView();
    viewer_->RepaintNow();
    LoadAllTiles();
  }
  viewer_->InvalidateView();
  viewer_->RepaintNow();
  // View pixel (0, 0) is RD (155050, 462950): coarse tile 0 on top.
  EXPECT_EQ(ViewerPixel(10, 10), SecondColours(0));
}

TEST_F(ChartViewerTest, SelectChartAtFitsTheFinestChartThereAndCentresOnThePosition) {
  // 256 x 256 at 0.5 m: a 128 m square from RD (155000, 463000) to 155128, inside the coarse
  // chart.
  CTCF2Chart* fine = Open(SChartSpec{256, 256, 0.5, FirstColours});
  CTCF2Chart* coarse = Open(kCoarse);
  viewer_->AddChart(coarse);
  viewer_->AddChart(fine);
  viewer_->OnVisibleChartsChange = SViewerLog::VisibleChanged;
  GiveView();
  const SGeo2D inBoth = GeoAt(10, 10);  // RD (155110, 462890)
  SViewerLog::visibleChanges = 0;
  // Selects the finest chart there, the fine one, fits its 0.5 m pixels and centres on the
  // position, raising one visible-charts change.
  ASSERT_TRUE(viewer_->SelectChartAt(inBoth));
  EXPECT_EQ(SViewerLog::visibleChanges, 1);
  EXPECT_NEAR(viewer_->PixelSize, 0.5, 0.003);
  const SPointD p = PixOf(inBoth);
  EXPECT_NEAR(p.x, 99.5, 1e-6);
  EXPECT_NEAR(p.y, 99.5, 1e-6);
  SChartVisibility record{};
  ASSERT_TRUE(viewer_->ChartRecordAt(inBoth, record));
  // At the new 0.5 m a pixel, 600 pixels is 300 m east of RD 155110, so 155410: inside the coarse
  // chart (to 155512) and outside the fine one (to 155128).
  const SGeo2D onlyCoarse = GeoAt(99.5 + 600, 99.5);  // 300 m east: beyond the fine chart
  ASSERT_TRUE(viewer_->SelectChartAt(onlyCoarse));
  EXPECT_NEAR(viewer_->PixelSize, 2, 0.01);
  const double size = viewer_->PixelSize;
  // At 2 m a pixel, 2000 pixels is 4 km east, beyond both charts.
  const SGeo2D nowhere = GeoAt(99.5 + 2000, 99.5);  // 4 km east
  EXPECT_FALSE(viewer_->SelectChartAt(nowhere));
  EXPECT_FALSE(viewer_->ChartRecordAt(nowhere, record));
  // A failed selection leaves the scale as it was.
  EXPECT_EQ(viewer_->PixelSize, size);
}

TEST_F(ChartViewerTest, TheFinestChartUnderThePointerIsOutlinedInRed) {
  CTCF2Chart* coarse = Open(kCoarse);
  CTCF2Chart* fine = Open(SChartSpec{256, 256, 0.5, FirstColours});
  viewer_->AddChart(coarse);
  viewer_->AddChart(fine);
  // At 4 m a pixel, the chart corner RD (155000, 463000) lies 20 m in from the view's corner: at
  // pixel 20 / 4 = 5.
  GiveView(155000 - 20, 463000 + 20, 4);  // 800 m across, chart corner at (5, 5)
  viewer_->SetShowBounds(true);
  Mouse(*viewer_, WM_MOUSEMOVE, 10, 10);
  ASSERT_EQ(viewer_->ChartsAtCursor.GetCount(), 2);
  // The top entry is the coarse chart, while the finest entry is the fine one.
  EXPECT_EQ(viewer_->TopChartAtCursor->Chart, coarse);
  EXPECT_EQ(viewer_->FinestChartAtCursor->Chart, fine);
  viewer_->RepaintNow();
  // The fine chart spans 128 m: view pixels 5 .. 37, its edges on the
  // rounded corners; the coarse one would reach 133.
  EXPECT_EQ(ViewerPixel(20, 5), 0xFF0000u);
  EXPECT_EQ(ViewerPixel(37, 20), 0xFF0000u);
  EXPECT_NE(ViewerPixel(100, 5), 0xFF0000u);
  // At (100, 100) only the coarse chart lies under the pointer, so the outline moves to it once
  // Pump repaints.
  Mouse(*viewer_, WM_MOUSEMOVE, 100, 100);
  EXPECT_EQ(viewer_->FinestChartAtCursor->Chart, coarse);
  Pump();
  EXPECT_EQ(ViewerPixel(100, 5), 0xFF0000u);
  EXPECT_NE(ViewerPixel(37, 20), 0xFF0000u);
  // Pixel (190, 190) is RD (155740, 462260), outside both charts, so every cursor entry is
  // cleared.
  Mouse(*viewer_, WM_MOUSEMOVE, 190, 190);
  EXPECT_EQ(viewer_->FinestChartAtCursor, nullptr);
  EXPECT_EQ(viewer_->ChartsAtCursor.GetCount(), 0);
}

TEST_F(ChartViewerTest, DraggingShowsTheImageDisplacedAndFillsOnlyTheViewer) {
  CTCF2Chart* chart = Open(kFirst);
  viewer_->AddChart(chart);
  viewer_->FitChart(chart);
  for (int pass = 0; pass < 2; ++pass) {
    viewer_->InvalidateView();
    viewer_->RepaintNow();
    LoadAllTiles();
  }
  Pump();
  std::vector<uint32_t> before;
  for (int32_t x = 0; x < kSide; ++x) before.push_back(ViewerPixel(x, 50));
  // Drag offsets add up: 30 + 0 = 30, and later 30 - 60 = -30.
  viewer_->DragBy(30, 0);
  viewer_->DragBy(0, 0);
  EXPECT_EQ(viewer_->PanOffset.x, 30);
  // A drag only moves the drawn image; nothing is rendered again.
  EXPECT_FALSE(viewer_->NeedsRender);
  // An offset of 30 shows the image moved 30 pixels left; the uncovered right strip is background.
  for (int32_t x = 0; x < kSide - 30; ++x) ASSERT_EQ(ViewerPixel(x, 50), before[x + 30]) << x;
  for (int32_t x = kSide - 30; x < kSide; ++x) ASSERT_EQ(ViewerPixel(x, 50), kBackground) << x;
  // Only the viewer is filled: the window around it and the caption above it keep their colours.
  EXPECT_EQ(Pixel(kLeft + kSide + 2, kTop + 50), 0xFFFFFFu);  // the window beside it
  EXPECT_EQ(Pixel(kLeft - 1, kTop + 50), 0xFFFFFFu);
  EXPECT_EQ(Pixel(kLeft + 5, 5), RgbOf(0xC56A31));  // the caption above
  viewer_->DragBy(-60, 0);
  for (int32_t x = 0; x < 30; ++x) ASSERT_EQ(ViewerPixel(x, 50), kBackground) << x;
  // At -30 the image sits 30 pixels right of where it was drawn.
  EXPECT_EQ(ViewerPixel(30, 50), before[0]);
  EXPECT_EQ(Pixel(kLeft - 1, kTop + 50), 0xFFFFFFu);
  viewer_->InvalidateView();
  // Invalidating the view drops the drag offset.
  EXPECT_EQ(viewer_->PanOffset.x, 0);
}

TEST_F(ChartViewerTest, ABorderedWindowAwayFromTheScreenOriginShowsTheImageInPlace) {
  // Moves and resizes the window; the chart must still land in the pixels ExpectTiles computes
  // from the viewer's position.
  window_->SetBounds(15, 25, 225, 260);
  CTCF2Chart* chart = Open(kFirst);
  viewer_->AddChart(chart);
  viewer_->FitChart(chart);
  for (int pass = 0; pass < 2; ++pass) {
    viewer_->InvalidateView();
    viewer_->RepaintNow();
    LoadAllTiles();
  }
  Pump();
  viewer_->InvalidateView();
  viewer_->RepaintNow();
  ExpectTiles(*chart, kFirst, 0);
}

TEST_F(ChartViewerTest, TilesArrivingDuringADragKeepTheImageDisplaced) {
  CTCF2Chart* chart = Open(kFirst);
  viewer_->AddChart(chart);
  viewer_->FitChart(chart);
  for (int pass = 0; pass < 2; ++pass) {
    viewer_->InvalidateView();
    viewer_->RepaintNow();
    LoadAllTiles();
  }
  Pump();
  // The viewer still waits for tiles after the two passes, so the posted message below is one it
  // acts on.
  ASSERT_TRUE(viewer_->AwaitsTiles());
  std::vector<uint32_t> before;
  for (int32_t x = 0; x < kSide; ++x) before.push_back(ViewerPixel(x, 50));
  viewer_->DragBy(30, 0);
  // Sends the tile message by hand while the image is displaced.
  PostMessageA(window_->Handle, kTileMessageArrived, 0, 0);
  Pump();
  EXPECT_EQ(viewer_->PanOffset.x, 30);
  // The redraw for the tiles keeps the drag offset and the displaced image.
  EXPECT_FALSE(viewer_->NeedsRender);  // drawn again, for the tiles
  for (int32_t x = 0; x < kSide - 30; ++x) ASSERT_EQ(ViewerPixel(x, 50), before[x + 30]) << x;
}

// Equal entries answered as "after": the sort of the visible charts ends and
// keeps every chart.
int32_t NeverEqual(CControl*, SChartVisibility* a, SChartVisibility* b) {
  // Equal zooms answer 1 for both (a, b) and (b, a), a comparer that never says "equal".
  return a->Zoom < b->Zoom ? -1 : 1;
}

TEST_F(ChartViewerTest, AComparatorThatNeverAnswersEqualKeepsEveryChart) {
  // Five charts of one spec give equal zooms, so every comparison of the sort meets that answer.
  viewer_->CompareCharts = NeverEqual;
  std::vector<CTCF2Chart*> charts;
  for (int i = 0; i < 5; ++i) charts.push_back(Open(kFirst));
  viewer_->FitChart(charts[0]);
  for (int32_t count = 1; count <= 5; ++count) {
    viewer_->AddChart(charts[size_t(count - 1)]);
    // Each add lists exactly one more chart.
    ASSERT_EQ(viewer_->VisibleCharts.GetCount(), count);
  }
  for (CTCF2Chart* chart : charts) {
    bool listed = false;
    // Each chart opened must be among the five listed, so the sort lost or doubled none.
    for (int32_t i = 0; i < 5; ++i) listed = listed || viewer_->VisibleCharts[i]->Chart == chart;
    EXPECT_TRUE(listed);
  }
}

}  // namespace
