/*
 * Shows a set of charts through a geodetic view (CGeodeticCalibration). Each viewer takes one of
 * kMaxViewers requester bits, passes it with its window handle to the tile store, and is listed in
 * g_LiveViewers so the tile-arrival message reaches it. Every view change builds a new calibration
 * from three projected corners and goes through ShowView. ShowView recomputes the view circle and
 * pixel size, rebuilds the sorted visible-chart list and the charts under the cursor, invalidates,
 * and raises OnViewChange. Painting renders into BackBuffer only when NeedsRender is set; drags
 * just offset it by PanOffset. BeginUpdate and EndUpdate put off the list rebuilds until the
 * outermost EndUpdate.
 */
#include "lib/widgets/ChartViewer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "lib/charts/TileNotifier.h"
#include "lib/foundation/core/Exception.h"
#include "lib/foundation/containers/Growth.h"
#include "lib/geodesy/Angles.h"
#include "lib/geodesy/GreatCircle.h"
#include "lib/geodesy/Lines.h"
#include "lib/geodesy/PixTransform.h"
#include "lib/widgets/Window.h"

namespace {

// COLORREF is 0x00BBGGRR, so this pen is pure red.
constexpr COLORREF kBoundsColor = 0x0000FF;
// Starting best pixel size in UpdateCursorCharts: the first chart at the cursor whose pixel size
// is smaller replaces it.
constexpr double kNoPixelSize = 3.4e38;

// The requester bits in use (low 16 bits) and the viewer holding each.
uint32_t g_InstanceMask = 0;
// Indexed by bit number; a slot is cleared in the destructor together with its mask bit.
CTCF2ChartViewer* g_LiveViewers[CTCF2ChartViewer::kMaxViewers] = {};

// Takes the lowest free bit: mask 0b101 gives bit 1 and leaves 0b111. With all kMaxViewers bits
// taken it throws, before the viewer is listed.
int32_t TakeInstanceBit() {
  for (int32_t bit = 0; bit < CTCF2ChartViewer::kMaxViewers; ++bit) {
    if ((g_InstanceMask & (1u << bit)) != 0) continue;
    g_InstanceMask |= 1u << bit;
    return bit;
  }
  throw CChartViewerError("CTCF2ChartViewer.Create: Too many chart viewers.");
}

// The bit number of a one-bit value, e.g. 4 gives 2; InstanceBit is set from 1 << bit in the
// constructor.
int32_t BitIndex(uint16_t bit) {
  int32_t index = 0;
  while ((1u << index) != bit) ++index;
  return index;
}

// The pixel bounds' corners that make a view: top-left, top-right and
// bottom-right.
void ViewCorners(int32_t width, int32_t height, SPointD (&corners)[3]) {
  // Pixel centres lie on whole numbers, so a 200-pixel-wide view has its left edge at -0.5 and its
  // right edge at 199.5.
  corners[0] = {-0.5, -0.5};
  corners[1] = {width - 0.5, -0.5};
  corners[2] = {width - 0.5, height - 0.5};
}

// The circle around a view as the coverage test takes it: the WGS 84 position
// of the centre pixel, its unit vector, and the largest great-circle distance
// from it to the four corners.
struct SViewCircle {
  SGeo2D Centre;
  SPoint3D Vector;
  double Radius;
};

SViewCircle ViewCircle(CGeodeticCalibration& view, const SPointD& centrePix, int32_t width,
                       int32_t height) {
  // Radius starts at 0 and keeps the largest of the four corner distances, so a rotated view is
  // still fully inside the circle.
  SViewCircle circle{};
  view.PixToGeoWGS84(&circle.Centre, &centrePix);
  const double right = width - 0.5, bottom = height - 0.5;
  for (const SPointD& corner :
       {SPointD{-0.5, -0.5}, SPointD{right, -0.5}, SPointD{right, bottom}, SPointD{-0.5, bottom}}) {
    SGeo2D geo;
    view.PixToGeoWGS84(&geo, &corner);
    circle.Radius = std::max(circle.Radius, DistAlongGreatCircle(circle.Centre, geo));
  }
  GeoToGreatCirclePoint(circle.Vector, circle.Centre);
  return circle;
}

// The tile loader's message to a window: its viewers that asked for tiles
// show what arrived.
void TilesArrived(CWindow* window, WPARAM, LPARAM) {
  // Walks every slot; a window that hosts several waiting viewers gets each of them to render
  // again.
  for (CTCF2ChartViewer* viewer : g_LiveViewers)
    if (viewer != nullptr && viewer->IsWithin(window) && viewer->AwaitsTiles())
      viewer->ShowArrivedTiles();
}

// Rejects NaN, infinities, zero and negatives, since ZoomedView divides by the factor.
bool IsUsableFactor(double factor) { return std::isfinite(factor) && factor > 0; }

// Fills the part of r (canvas pixels) that lies on the canvas.
void FillRect(CBmp32& canvas, RECT r, uint32_t colour) {
  // Clamped to the canvas. std::max(r.left, r.right) keeps the row end from falling before its
  // start, so a rectangle off the canvas fills nothing.
  r.left = std::max<LONG>(r.left, 0);
  r.top = std::max<LONG>(r.top, 0);
  r.right = std::min<LONG>(r.right, canvas.Width());
  r.bottom = std::min<LONG>(r.bottom, canvas.Height());
  for (int32_t y = r.top; y < r.bottom; ++y)
    std::fill(canvas.Row(y) + r.left, canvas.Row(y) + std::max(r.left, r.right), colour);
}

// May be empty (left >= right); callers test for that.
RECT Intersection(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

}  // namespace

CTCF2ChartViewer* LiveChartViewer(int32_t bit) {
  // Out-of-range and free bits both give null.
  return bit >= 0 && bit < CTCF2ChartViewer::kMaxViewers ? g_LiveViewers[bit] : nullptr;
}

CTCF2ChartViewer::CTCF2ChartViewer(CControl* parent, CTCF2TileStore* tileManager)
    : CControl(parent), BackBuffer(0, 0, true), TileManager(tileManager) {
  // The handler may need memory: it is set before the viewer takes its bit
  // and is listed among the live viewers, which nothing after can fail.
  SetWindowMessageHandler(kTileMessageArrived, TilesArrived);
  const int32_t bit = TakeInstanceBit();
  InstanceBit = static_cast<uint16_t>(1u << bit);
  g_LiveViewers[bit] = this;
  CreateBoundsPen();
}

// Charts are forgotten while the bit is still held, so their tiles are withdrawn under this
// viewer's bit.
CTCF2ChartViewer::~CTCF2ChartViewer() {
  ForgetCharts();
  const int32_t bit = BitIndex(InstanceBit);
  g_LiveViewers[bit] = nullptr;
  g_InstanceMask &= ~(1u << bit);
  DeleteObject(BoundsPen);
  td::Free(View);
}

void CTCF2ChartViewer::DetachFromTileManager() { TileManager->RemoveWindow(GetHandle()); }

void CTCF2ChartViewer::CreateBoundsPen() {
  // Frees any earlier pen, so a repeated call does not leave one behind.
  if (BoundsPen != nullptr) DeleteObject(BoundsPen);
  BoundsPen = CreatePen(PS_SOLID, 1, kBoundsColor);
}

// Charts -----------------------------------------------------------------

void CTCF2ChartViewer::AddChart(CTCF2Chart* chart) {
  // A chart already listed is ignored.
  if (Charts.IndexOf(chart) >= 0) return;
  Charts.Add(chart);
  // A false answer means the change handler stopped the call, so nothing more is done here.
  if (!UpdateVisible()) return;
  UpdateCursorCharts();
  if (View == nullptr) return;
  double zoom, coverage, area;
  bool cut;
  // Repaints only when the new chart covers the current view circle; the coverage figures are
  // discarded.
  if (chart->GetCoverage(ViewCentreVector, ViewRadius, *View, zoom, coverage, area, cut))
    InvalidateView();
}

void CTCF2ChartViewer::RemoveChart(CTCF2Chart* chart) {
  const int32_t index = Charts.IndexOf(chart);
  if (index >= 0) RemoveChartAt(index);
}

void CTCF2ChartViewer::RemoveChartAt(int32_t index) {
  // An index outside the list is ignored.
  if (index < 0 || index >= Charts.GetCount()) return;
  // Tiles are withdrawn while the chart is still listed; Refresh then rebuilds the visible list
  // without it.
  WithdrawTiles(Charts[index]);
  Charts.Delete(index);
  Refresh();
}

void CTCF2ChartViewer::RemoveAllCharts() {
  ForgetCharts();
  Refresh();
}

void CTCF2ChartViewer::ForgetCharts() {
  for (int32_t i = Charts.GetCount() - 1; i >= 0; --i) WithdrawTiles(Charts[i]);
  // The cursor entries point into VisibleCharts, so they go first.
  ClearCursorCharts();
  Charts.Clear();
  VisibleCharts.Clear();
}

bool CTCF2ChartViewer::ChartRecordAt(const SGeo2D& position, SChartVisibility& record) {
  // Returns a copy of the first visible entry, in sorted order, whose chart holds the position;
  // without a view nothing is found.
  if (View == nullptr) return false;
  for (int32_t i = 0; i < VisibleCharts.GetCount(); ++i) {
    if (!VisibleCharts[i]->Chart->ContainsPoint(position)) continue;
    record = *VisibleCharts[i];
    return true;
  }
  return false;
}

void CTCF2ChartViewer::BeginUpdate() {
  // Only the outermost call empties the lists; while UpdateCount > 0, UpdateVisible and
  // UpdateCursorCharts return at once, so several view changes rebuild just once.
  if (UpdateCount == 0) {
    ClearCursorCharts();
    VisibleCharts.Clear();
  }
  ++UpdateCount;
}

void CTCF2ChartViewer::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored; inner ones only count down.
  if (UpdateCount == 0 || --UpdateCount > 0) return;
  // No invalidation here: the view changes made in between already asked for one.
  if (UpdateVisible()) UpdateCursorCharts();
}

void CTCF2ChartViewer::Refresh() {
  if (!UpdateVisible()) return;
  UpdateCursorCharts();
  InvalidateView();
}

void CTCF2ChartViewer::SetShowBounds(bool show) {
  if (bool(ShowBounds) == show) return;
  ShowBounds = show;
  InvalidateView();
}

void CTCF2ChartViewer::WithdrawTiles(CTCF2Chart* chart) {
  chart->RequestTiles(*TileManager, InstanceBit, GetHandle());
}

// View -------------------------------------------------------------------

CTCF2ChartViewer::TViewPtr CTCF2ChartViewer::MakeView(SGeodeticRef* ref, const SPointD& p1,
                                                      const SPointD& p2, const SPointD& p3) {
  // Maps the three view corners, at the current Width and Height, onto three projected points in
  // ref's projection.
  TViewPtr view(new CGeodeticCalibration());
  SPointD corners[3];
  ViewCorners(Width, Height, corners);
  view->Calibrate3(&corners[0], &corners[1], &corners[2], &p1, &p2, &p3, Width, Height, ref);
  return view;
}

template <class Move>
CTCF2ChartViewer::TViewPtr CTCF2ChartViewer::MovedView(Move move) {
  // No view gives null, which ApplyView takes as nothing to do.
  if (View == nullptr) return nullptr;
  SPointD corners[3], projected[3];
  ViewCorners(Width, Height, corners);
  // Each corner is moved in current pixels and projected through the current view, so the new view
  // shows at each corner what the old one showed at the moved point. A shift of +10 in x makes the
  // picture move 10 pixels left.
  for (int i = 0; i < 3; ++i) {
    const SPointD moved = move(corners[i]);
    View->PixToProj(&projected[i], &moved);
  }
  return MakeView(View->GetRef(), projected[0], projected[1], projected[2]);
}

// A null view answers true without changing anything; otherwise the answer is ShowView's.
bool CTCF2ChartViewer::ApplyView(TViewPtr view) { return view == nullptr || ShowView(view.get()); }

void CTCF2ChartViewer::SetView(CGeodeticCalibration* calibration) {
  static_cast<void>(ShowView(calibration));
}

// View is the viewer's own object, filled by Assign, so the caller keeps its calibration; null
// drops the view and resets the rotation.
bool CTCF2ChartViewer::ShowView(CGeodeticCalibration* calibration) {
  if (calibration == nullptr) {
    td::Free(View);
    View = nullptr;
    Rotation = 0;
  } else {
    if (View == nullptr) View = new CGeodeticCalibration();
    View->Assign(calibration);
    Rotation = View->GetRotation();
  }
  if (View != nullptr) {
    // PixelSize is the distance covered by one pixel step down from the centre pixel.
    const SViewCircle circle = ViewCircle(*View, CentrePix, Width, Height);
    ViewCentre = circle.Centre;
    ViewRadius = circle.Radius;
    ViewCentreVector = circle.Vector;
    const SPointD down{0, 1};
    PixelSize = View->GetPixelDistance(&CentrePix, &down);
  } else {
    ViewCentre = {};
    ViewRadius = 0;
    ViewCentreVector = {};
    PixelSize = 0;
  }
  // A false answer stops the call before the viewer is touched again.
  if (!UpdateVisible()) return false;
  UpdateCursor();
  InvalidateView();
  return RaiseEvent(this, OnViewChange, GetOwner(), this);
}

void CTCF2ChartViewer::FitChart(CTCF2Chart* chart) {
  static_cast<void>(ApplyView(FittedView(chart)));
}

CTCF2ChartViewer::TViewPtr CTCF2ChartViewer::FittedView(CTCF2Chart* chart) {
  if (chart == nullptr) return nullptr;
  // One chart pixel per view pixel, with the chart's centre at the view's centre, in the chart's
  // own projection. For a 1000 x 800 chart in a 200 x 100 view, the corners map to chart pixels
  // (399.5, 349.5), (599.5, 349.5) and (599.5, 449.5).
  const double cx = chart->GetWidth() / 2.0 - 0.5, cy = chart->GetHeight() / 2.0 - 0.5;
  const double hw = Width / 2.0, hh = Height / 2.0;
  CGeodeticCalibration& own = chart->GetCalibration();
  const SPointD pix[3] = {{cx - hw, cy - hh}, {cx + hw, cy - hh}, {cx + hw, cy + hh}};
  SPointD projected[3];
  for (int i = 0; i < 3; ++i) own.PixToProj(&projected[i], &pix[i]);
  return MakeView(own.GetRef(), projected[0], projected[1], projected[2]);
}

void CTCF2ChartViewer::CentreOn(const SGeo2D& position) {
  static_cast<void>(ApplyView(CentredView(position)));
}

CTCF2ChartViewer::TViewPtr CTCF2ChartViewer::CentredView(const SGeo2D& position) {
  if (View == nullptr) return nullptr;
  SPointD pixel;
  // Shifting by the position's pixel minus CentrePix puts the position on the centre pixel.
  View->GeoWGS84ToPix(&pixel, &position);
  return ShiftedView(pixel.x - CentrePix.x, pixel.y - CentrePix.y);
}

bool CTCF2ChartViewer::SelectChartAt(const SGeo2D& position) {
  CTCF2Chart* best = nullptr;
  double bestSize = 0;
  // Picks the chart with the finest pixel size at the position. A size that is not smaller, NaN
  // included, never replaces the best. Since the walk runs from the end, the chart listed last
  // wins a tie.
  for (int32_t i = Charts.GetCount() - 1; i >= 0; --i) {
    CTCF2Chart* chart = Charts[i];
    if (!chart->ContainsPoint(position)) continue;
    SPointD pixel;
    chart->GetCalibration().GeoWGS84ToPix(&pixel, &position);
    const double size = chart->GetCalibration().GetPixelSize(&pixel);
    if (best != nullptr && !(size < bestSize)) continue;
    best = chart;
    bestSize = size;
  }
  if (best == nullptr) return false;
  // Fitting and centring rebuild the visible list only once, in EndUpdate.
  BeginUpdate();
  // The view's handlers may delete the viewer.
  if (ApplyView(FittedView(best)) && ApplyView(CentredView(position))) EndUpdate();
  // True once a chart was found, even if the viewer did not survive the handlers.
  return true;
}

void CTCF2ChartViewer::ShiftView(double dx, double dy) {
  static_cast<void>(ApplyView(ShiftedView(dx, dy)));
}

CTCF2ChartViewer::TViewPtr CTCF2ChartViewer::ShiftedView(double dx, double dy) {
  return MovedView([&](const SPointD& p) { return SPointD{p.x + dx, p.y + dy}; });
}

void CTCF2ChartViewer::Pan(int32_t dx, int32_t dy) {
  // Pan repaints at once; PanNoRepaint leaves the repaint to the next paint.
  if (View != nullptr && ApplyView(ShiftedView(dx, dy))) RepaintNow();
}

void CTCF2ChartViewer::PanNoRepaint(int32_t dx, int32_t dy) {
  if (View != nullptr) ShiftView(dx, dy);
}

void CTCF2ChartViewer::DragBy(int32_t dx, int32_t dy) {
  // Only the back buffer's image moves; InvalidateView resets the offset when a new render is due.
  PanOffset.x += dx;
  PanOffset.y += dy;
  RepaintNow();
}

void CTCF2ChartViewer::SetRotation(double angle) {
  // The rotation is applied as the difference from the current one, around CentrePix. The
  // requested angle is stored only when the viewer is still alive.
  if (angle == Rotation || View == nullptr) return;
  double sine, cosine;
  SinCos(sine, cosine, Rotation - angle);
  const bool alive = ApplyView(MovedView([&](const SPointD& p) {
    SPointD rotated;
    RotatePointD(rotated, p, CentrePix, sine, cosine);
    return rotated;
  }));
  if (alive) Rotation = angle;
}

CTCF2ChartViewer::TViewPtr CTCF2ChartViewer::ZoomedView(double factor, const SPointD& point,
                                                        bool keepCentre) {
  // Keeps point where it is on screen. With factor 2, point (100, 100) and centre (199.5, 149.5),
  // c becomes (149.75, 124.75). The new half width, Width / 4, then brings point back to pixel
  // 100.
  const SPointD c = keepCentre ? CentrePix
                               : SPointD{point.x + (CentrePix.x - point.x) / factor,
                                         point.y + (CentrePix.y - point.y) / factor};
  const double halfWidth = Width / factor / 2, halfHeight = Height / factor / 2;
  const SPointD tl{c.x - halfWidth, c.y - halfHeight}, tr{c.x + halfWidth, tl.y},
      br{tr.x, c.y + halfHeight};
  SPointD projected[3];
  View->PixToProj(&projected[0], &tl);
  View->PixToProj(&projected[1], &tr);
  View->PixToProj(&projected[2], &br);
  return MakeView(View->GetRef(), projected[0], projected[1], projected[2]);
}

bool CTCF2ChartViewer::QueryZoom(CGeodeticCalibration& candidate, const SPointD& point,
                                 double& factor) {
  // Entries for the candidate view go to OnVisibleChartsChange before and after sorting, then to
  // OnZoomQuery, which may change factor; any false answer stops the zoom.
  TChartVisibilityList entries(true);
  BuildVisible(&candidate, entries);
  if (!RaiseEvent(this, OnVisibleChartsChange, GetOwner(), this, &entries)) return false;
  SortVisible(entries);
  return RaiseEvent(this, OnVisibleChartsChange, GetOwner(), this, &entries) &&
         RaiseEvent(this, OnZoomQuery, GetOwner(), this, &entries, &candidate, point, factor);
}

void CTCF2ChartViewer::ZoomAt(double factor, const SPointD& point, bool keepCentre) {
  if (View == nullptr || !IsUsableFactor(factor)) return;
  if (OnZoomQuery) {
    TViewPtr candidate = ZoomedView(factor, point, keepCentre);
    // Checked again because OnZoomQuery may have changed the factor.
    if (!QueryZoom(*candidate, point, factor) || !IsUsableFactor(factor)) return;
  }
  // The view is rebuilt with the possibly changed factor. A factor of 1 changes no view but still
  // raises OnZoom.
  if (factor != 1.0 && !ApplyView(ZoomedView(factor, point, keepCentre))) return;
  RaiseLastEvent(OnZoom, GetOwner(), this);
}

void CTCF2ChartViewer::ZoomAtCursor(double factor) {
  // With keepCentre false, the point under the cursor stays in place.
  ZoomAt(factor, SPointD{double(CursorPix.x), double(CursorPix.y)}, false);
}

void CTCF2ChartViewer::InvalidateView() {
  NeedsRender = true;
  // The new render shows the moved view, so any drag offset is dropped.
  PanOffset = {0, 0};
  Invalidate();
}

void CTCF2ChartViewer::ShowArrivedTiles() {
  // Unlike InvalidateView, this keeps PanOffset, so a drag under way goes on.
  NeedsRender = true;
  Invalidate();
}

// Visible charts -----------------------------------------------------------

void CTCF2ChartViewer::BuildVisible(CGeodeticCalibration* view, TChartVisibilityList& list) {
  // Without a view the list stays empty.
  if (view != nullptr) {
    const SViewCircle circle = ViewCircle(*view, CentrePix, Width, Height);
    for (int32_t i = 0; i < Charts.GetCount(); ++i) {
      CTCF2Chart* chart = Charts[i];
      SChartVisibility entry{0, 0, 0, chart, true, false};
      bool cut = false;
      // Only charts that cover the view circle are listed; each other chart has its tiles
      // withdrawn.
      if (chart->GetCoverage(circle.Vector, circle.Radius, *view, entry.Zoom, entry.Coverage,
                             entry.RelativeArea, cut)) {
        entry.BoundsCut = cut;
        list.Adopt(std::make_unique<SChartVisibility>(entry));
      } else {
        WithdrawTiles(chart);
      }
    }
  }
  SortVisible(list);
}

void CTCF2ChartViewer::SortVisible(TChartVisibilityList& list) {
  // Without a comparer, entries keep the order of Charts.
  if (CompareCharts == nullptr || list.GetCount() < 2) return;
  CControl* owner = GetOwner();
  td::QuickSort(
      0, list.GetCount() - 1, [&](int32_t mid) { return list[mid]; },
      [&](int32_t i, SChartVisibility* pivot) { return CompareCharts(owner, list[i], pivot) < 0; },
      [&](int32_t i, SChartVisibility* pivot) { return CompareCharts(owner, list[i], pivot) > 0; },
      [&](int32_t i, int32_t j) { list.Exchange(i, j); });
}

bool CTCF2ChartViewer::UpdateVisible() {
  // During an update the list is left alone and the answer is true.
  if (UpdateCount != 0) return true;
  // Built aside, so VisibleCharts stays whole until the swap.
  TChartVisibilityList built(true);
  BuildVisible(View, built);
  // The cursor entries point into the list about to be replaced.
  ClearCursorCharts();
  VisibleCharts.Swap(built);
  return RaiseEvent(this, OnVisibleChartsChange, GetOwner(), this, &VisibleCharts);
}

// Pointer ------------------------------------------------------------------

void CTCF2ChartViewer::ClearCursorCharts() {
  ChartsAtCursor.Clear();
  TopChartAtCursor = nullptr;
  FinestChartAtCursor = nullptr;
}

void CTCF2ChartViewer::UpdateCursor() {
  // Without a view, the cursor's projected and geographic positions are zero.
  if (View != nullptr) {
    const SPointD pixel{double(CursorPix.x), double(CursorPix.y)};
    View->PixToProj(&CursorProj, &pixel);
    View->PixToGeoWGS84(&CursorGeo, &pixel);
  } else {
    CursorProj = {0, 0};
    CursorGeo = {};
  }
  UpdateCursorCharts();
}

void CTCF2ChartViewer::UpdateCursorCharts() {
  // Skipped during an update, when VisibleCharts is empty.
  if (UpdateCount != 0) return;
  // Not owning: the entries belong to VisibleCharts.
  TChartVisibilityList atCursor(false);
  double bestSize = kNoPixelSize;
  SChartVisibility* best = nullptr;
  for (int32_t i = 0; i < VisibleCharts.GetCount(); ++i) {
    SChartVisibility* entry = VisibleCharts[i];
    if (!entry->Chart->ContainsPoint(CursorGeo)) continue;
    atCursor.Add(entry);
    CGeodeticCalibration& own = entry->Chart->GetCalibration();
    SPointD pixel;
    own.GeoWGS84ToPix(&pixel, &CursorGeo);
    // Pixel size at the cursor in the chart's own calibration; the smallest wins, and a tie keeps
    // the earlier entry.
    const double size = own.GetPixelSize(&pixel);
    if (size < bestSize) {
      bestSize = size;
      best = entry;
    }
  }
  ChartsAtCursor.Swap(atCursor);
  // The top chart is the first in sorted order, which may differ from the finest.
  TopChartAtCursor = ChartsAtCursor.GetCount() > 0 ? ChartsAtCursor[0] : nullptr;
  FinestChartAtCursor = best;
}

void CTCF2ChartViewer::StorePointer(int32_t x, int32_t y) {
  CursorPix = {x, y};
  UpdateCursor();
}

void CTCF2ChartViewer::MouseDown(int32_t x, int32_t y) {
  StorePointer(x, y);
  // PointerMoved is cleared on press and popup and set by every move.
  PointerMoved = false;
  CControl::MouseDown(x, y);
}

void CTCF2ChartViewer::MouseMove(int32_t x, int32_t y) {
  const SChartVisibility* before = FinestChartAtCursor;
  StorePointer(x, y);
  PointerMoved = true;
  // The outline follows the finest chart, so the control is repainted only when that chart
  // changed.
  if (ShowBounds && FinestChartAtCursor != before) Invalidate();
  CControl::MouseMove(x, y);
}

void CTCF2ChartViewer::MouseUp(int32_t x, int32_t y) {
  const SChartVisibility* before = FinestChartAtCursor;
  StorePointer(x, y);
  if (ShowBounds && FinestChartAtCursor != before) Invalidate();
  CControl::MouseUp(x, y);
}

void CTCF2ChartViewer::ContextPopup(int32_t x, int32_t y) {
  StorePointer(x, y);
  PointerMoved = false;
  CControl::ContextPopup(x, y);
}

// Painting -------------------------------------------------------------------

void CTCF2ChartViewer::RenderCharts() {
  TilesMissing = RenderVisibleCharts(*TileManager, BackBuffer, View, VisibleCharts, BackgroundColor,
                                     InstanceBit, GetHandle());
  // True only with a view and at least one visible chart.
  TilesAsked = View != nullptr && VisibleCharts.GetCount() > 0;
}

void CTCF2ChartViewer::Paint(CBmp* canvas, const RECT& clip) {
  // Renders only after InvalidateView or ShowArrivedTiles; pans and plain repaints reuse
  // BackBuffer.
  if (NeedsRender) {
    RenderCharts();
    NeedsRender = false;
  }
  // The back buffer is copied only onto CBmp32 canvases; the outline and the base paint run on any
  // canvas.
  if (auto* screen = dynamic_cast<CBmp32*>(canvas)) {
    // Window coordinates: the clip, limited to this control, and the part of
    // the back buffer shown there.
    const POINT origin = GetWindowOrigin();
    // The clip is taken in control coordinates, limited to the control, then moved by the window
    // origin.
    RECT target =
        Intersection({clip.left, clip.top, clip.right, clip.bottom}, {0, 0, Width, Height});
    OffsetRect(&target, origin.x, origin.y);
    // An offset image leaves part of the control uncovered, so the background is filled first.
    if (PanOffset.x != 0 || PanOffset.y != 0) FillRect(*screen, target, BackgroundColor);
    RECT source = target;
    // Back-buffer coordinates: with PanOffset.x 10, control column 0 shows buffer column 10.
    OffsetRect(&source, PanOffset.x - origin.x, PanOffset.y - origin.y);
    source = Intersection(source, {0, 0, BackBuffer.Width(), BackBuffer.Height()});
    if (source.left < source.right && source.top < source.bottom) {
      const double dx = origin.x - PanOffset.x, dy = origin.y - PanOffset.y;
      // Half-pixel edges, as in ViewCorners.
      const SRectD from{source.left - 0.5, source.top - 0.5, source.right - 0.5,
                        source.bottom - 0.5};
      BackBuffer.Draw(*screen,
                      SRectD{from.left + dx, from.top + dy, from.right + dx, from.bottom + dy},
                      from, bmCopy);
    }
  }
  DrawOutline(canvas);
  CControl::Paint(canvas, clip);
}

void CTCF2ChartViewer::DrawOutline(CBmp* canvas) {
  if (!ShowBounds || ChartsAtCursor.GetCount() == 0 || View == nullptr ||
      FinestChartAtCursor == nullptr)
    return;
  CTCF2Chart& chart = *FinestChartAtCursor->Chart;
  CTCF2Bounds& bounds = chart.GetBounds();
  const int32_t count = bounds.GetCount();
  if (count == 0) return;
  // Chart bounds points go through the view into view pixels, less PanOffset, so the outline moves
  // with the dragged image.
  const auto vertex = [&](int32_t n) {
    SPointI p;
    PixTransform2(p, *View, bounds.PointAt(n), chart.GetCalibration());
    return POINT{p.x - PanOffset.x, p.y - PanOffset.y};
  };
  HDC dc = canvas->GetDC();
  HGDIOBJ oldPen = SelectObject(dc, BoundsPen);
  const POINT first = vertex(0);
  // Starts at vertex 0 and runs from the last vertex back to 0, so the final segment closes the
  // outline.
  MoveToEx(dc, first.x, first.y, nullptr);
  for (int32_t n = count - 1; n >= 0; --n) {
    const POINT p = vertex(n);
    LineTo(dc, p.x, p.y);
  }
  // Puts the canvas's old pen back.
  SelectObject(dc, oldPen);
}

void CTCF2ChartViewer::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  // Unchanged bounds return early.
  if (left == Left && top == Top && width == Width && height == Height) return;
  const SPointD oldCentre = CentrePix;
  CControl::SetBounds(left, top, width, height);
  BackBuffer.SetSize(width, height);
  // Widening from 200 to 300 moves the centre from 99.5 to 149.5. The shift of -50 keeps the old
  // centre's place in the middle at the same scale.
  CentrePix = {width / 2.0 - 0.5, height / 2.0 - 0.5};
  // The new centre pixel shows what the old one showed.
  if (View != nullptr) ShiftView(oldCentre.x - CentrePix.x, oldCentre.y - CentrePix.y);
}
