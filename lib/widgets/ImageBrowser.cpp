/*
 * Browses folders for a .bmp or .tga image in a modal form. The page is a sorted list of the
 * current folder's subfolders. Below it, a strip of five thumbnail buttons shows the folder's
 * images five at a time, paged by arrow buttons, with labels for the shortened folder path and the
 * selected name. SetFolder folds the path, resets the strip position and the selection, then
 * refills the list, labels and thumbnails; clicking a folder and the up button both go through it.
 * The constructor runs the whole dialogue and, on OK, writes back the folder and, if an image is
 * selected, its full path.
 */
#include "lib/widgets/ImageBrowser.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lib/bitmap/Bmp32.h"
#include "lib/bitmap/ImageHeaders.h"
#include "lib/foundation/files/FileName.h"
#include "lib/foundation/streams/FileStream.h"
#include "lib/foundation/files/FileSystem.h"
#include "lib/foundation/files/FoundEntries.h"
#include "lib/foundation/display/FontDesc.h"
#include "lib/foundation/text/Language.h"
#include "lib/foundation/display/WaitCursor.h"
#include "lib/widgets/BitmapFile.h"
#include "lib/widgets/Button.h"
#include "lib/widgets/DefaultColors.h"
#include "lib/widgets/DrawHelpers.h"
#include "lib/widgets/ImageFolder.h"
#include "lib/widgets/Label.h"
#include "lib/widgets/ListView.h"
#include "lib/widgets/ScreenBuffer.h"

namespace {

const SLangText kTextImageBrowser = {{"Image browser", "Afbeelding browser"}};
const SLangText kTextNone = {{"None", "Geen"}};

constexpr int32_t kThumbCount = 5;
constexpr int32_t kThumbSize = 32;

// Shows the wait cursor while it lives.
class CWaitCursorScope {
 public:
  // The destructor restores the saved cursor, so the cursor comes back even when the work in
  // between throws.
  CWaitCursorScope() : saved_(SetCursor(static_cast<HCURSOR>(g_WaitCursor))) {}
  ~CWaitCursorScope() { SetCursor(saved_); }

 private:
  HCURSOR saved_;
};

// The start of a path that no ".." climbs above: "C:\", "\" or a
// drive-relative "C:"; "\\" for a network path, whose server and share names
// follow; empty for a relative path.
std::string_view PathRoot(std::string_view path) {
  // "\\srv\share\x" gives "\\", "C:\x" gives "C:\", "C:x" gives "C:", "\x" gives "\", and "x"
  // gives an empty root.
  if (path.substr(0, 2) == "\\\\") return path.substr(0, 2);
  if (path.size() >= 2 && path[1] == ':') return path.substr(0, path.substr(2, 1) == "\\" ? 3 : 2);
  return path.substr(0, path.substr(0, 1) == "\\" ? 1 : 0);
}

// The reduction factor that reads an image at no less than the thumbnail's
// size: 1 when the headers cannot be read (the loader then reports the fault).
uint32_t ThumbnailReduction(const CStr& path) {
  CFileStream stream;
  uint32_t error = 0;
  if (!stream.Open(path, kFileModeRead | kFileShareRead, error)) return 1;
  uint8_t palette[kPaletteBytes];
  SImageSource source;
  bool tga = ExtractFileExt(path).CompareNoCase(".tga") == 0;
  if (!ReadImageSource(stream, tga, true, palette, source, error)) return 1;
  // Integer division by the thumbnail size, with a floor of 1: a 640 x 480 image gives 20 and a 20
  // x 10 image gives 1.
  int32_t larger = std::max(source.desc.width, source.desc.height);
  return uint32_t(std::max(1, larger / kThumbSize));
}

CImageBrowser* BrowserOf(CControl* owner) { return static_cast<CImageBrowser*>(owner); }

}  // namespace

// Drops empty and "." names and lets each ".." remove the name before it; every kept name is
// followed by a backslash. "C:\a\b\..\c" gives "C:\a\c\", "\.." gives "\", and the relative
// "..\a\.." gives "..\".
CStr FoldDotFolders(const CStr& path) {
  std::string_view text(path.c_str(), size_t(path.GetLength()));
  std::string_view root = PathRoot(text);
  // Above a root that ends in a backslash there is nothing: ".." stays on it.
  bool absolute = !root.empty() && root.back() == '\\';
  // In a network path the first two names are the server and the share, which no ".." removes:
  // "\\srv\share\.." gives "\\srv\share\".
  size_t kept = root == "\\\\" ? 2 : 0;  // server and share
  std::vector<std::string_view> names;
  size_t start = root.size();
  while (start < text.size()) {
    size_t end = std::min(text.find('\\', start), text.size());
    std::string_view name = text.substr(start, end - start);
    start = end + 1;
    if (name.empty() || name == ".") continue;
    // A ".." that cannot remove a name is kept only in a path without a root backslash, where it
    // still climbs above the start, as it does after another "..".
    if (name != "..")
      names.push_back(name);
    else if (names.size() > kept && names.back() != "..")
      names.pop_back();
    else if (!absolute)
      names.push_back(name);
  }
  std::string folded(root);
  for (std::string_view name : names) (folded += name) += '\\';
  return CStr(folded.c_str());
}

bool IsImageName(const CStr& name) {
  CStr ext = ExtractFileExt(name);
  return ext.CompareNoCase(".bmp") == 0 || ext.CompareNoCase(".tga") == 0;
}

CImageBrowser::CImageBrowser(CStr& folder, CStr& fileName, CWindow* owner)
    : CForm(LangStr(kTextImageBrowser), fbCloseAndOK, owner),
      BigFont(std::make_unique<CFontDesc>("Arial", 9, 1)),
      SmallFont(std::make_unique<CFontDesc>("Arial", 8, 0)) {
  // The top gap leaves room for the up button and path row above the list; the bottom gap leaves
  // room for the thumbnail strip and the name label below it.
  TopGap = 26;
  BottomGap = 54;
  FolderList = new CListView(this, lvmIcon, 18, 16, lsmNone, BigFont.get());
  FolderList->SetSorted(true);
  FolderList->OnItemClick = FolderClicked;
  SetPage(FolderList);
  FolderIcon = LoadBitmapFile(ImagePath("icon_folder.bmp"));
  UpButton = new CButton(this, CStr(), SmallFont.get());
  UpButton->LoadImage(ImagePath("btn_toolbar_folder_up.bmp"));
  UpButton->OnClick = UpClicked;
  NextImagesButton = new CButton(this, CStr(), SmallFont.get());
  NextImagesButton->LoadImage(ImagePath("btn_arrow_scrollbar_right.bmp"));
  NextImagesButton->OnClick = NextClicked;
  PrevImagesButton = new CButton(this, CStr(), SmallFont.get());
  PrevImagesButton->LoadImage(ImagePath("btn_arrow_scrollbar_left.bmp"));
  PrevImagesButton->OnClick = PrevClicked;
  for (int32_t k = 0; k < kThumbCount; ++k) {
    auto* thumb = new CButton(this, CStr(), SmallFont.get());
    thumb->Color = thumb->BorderColor = DefaultActiveColor;
    thumb->DownBorderColor = thumb->DownColor;
    thumb->OnClick = ThumbClicked;
    thumb->SetTransparent(true);
    Thumbs.Add(thumb);
  }
  SetTransparents(true, {NextImagesButton, PrevImagesButton});
  PathLabel = new CLabel(this, CStr(), BigFont.get());
  NameLabel = new CLabel(this, CStr(), BigFont.get());
  SetFolder(folder);
  if (ShowModal() != mrOK) return;
  // Selected indexes Images, whose names are in enumeration order. With no selection, fileName is
  // left as it was, while folder still gets the folded folder.
  if (Selected >= 0) fileName = Folder + Images.GetString(Selected);
  folder = Folder;
}

// The folder rows still point at the icon and the list at the font, which go
// first, but nothing paints or measures them before the form deletes the list.
CImageBrowser::~CImageBrowser() = default;

void CImageBrowser::SetFolder(const CStr& path) {
  CWaitCursorScope wait;
  // Each folder change passes through folding, so every kept name ends in a backslash and FillList
  // can append its pattern directly.
  Folder = FoldDotFolders(path);
  First = 0;
  Selected = -1;
  FillList();
  UpdateInfo();
  UpdateThumbs();
}

void CImageBrowser::FillList() {
  FolderList->BeginUpdate();
  FolderList->Clear();
  Images.Clear();
  ForEachFoundEntry((Folder + "*").c_str(), [&](const WIN32_FIND_DATAA& entry) {
    CStr name(entry.cFileName);
    // Folders go into the list and image files into Images; any other file is skipped.
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      CListItem* item = FolderList->AddItem();
      item->SetText(name);
      item->SetIcon(FolderIcon.get());
    } else if (IsImageName(name)) {
      Images.Add(name);
    }
  });
  FolderList->EndUpdate();
}

void CImageBrowser::Layout(int32_t orientation) {
  CForm::Layout(orientation);
  int32_t y = GetClientTop() + 2;
  UpButton->SetBounds(2, y, 22, 22);
  // As wide as the page: in landscape the form's buttons stand beside it.
  PathLabel->SetBounds(26, y, FolderList->GetWidth() - 28, 22);
  // b is the first row below the list. The arrows flank the strip, the thumbnails sit at a
  // 34-pixel pitch from x 32 (32, 66, 100, 134, 168), and the name label takes the bottom 16 rows
  // of the gap.
  int32_t b = FolderList->GetTop() + FolderList->GetHeight();
  NameLabel->SetBounds(2, b + BottomGap - 16, Width - 4, 16);
  PrevImagesButton->SetBounds(0, b + 1, 30, 36);
  NextImagesButton->SetBounds(Width - 30, b + 1, 30, 36);
  for (int32_t k = 0; k < kThumbCount; ++k)
    Thumbs[k]->SetBounds(32 + 34 * k, b + 3, kThumbSize, kThumbSize);
  UpdateInfo();
}

void CImageBrowser::Paint(CBmp* canvas, const RECT& clip) {
  CForm::Paint(canvas, clip);
  HDC dc = canvas->GetDC();
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  DrawHLine(dc, 0, FolderList->GetTop() - 1, Width, 1);
  DrawHLine(dc, 0, FolderList->GetTop() + FolderList->GetHeight(), Width, 1);
  SelectObject(dc, oldPen);
}

void CImageBrowser::UpdateInfo() {
  // Up is disabled only at the root "\"; a root such as "C:\" keeps it enabled, and FoldDotFolders
  // then keeps the folder on that root.
  UpButton->SetEnabled(Folder != "\\");
  CBmp32* screen = GetScreenBackBuffer();
  PathLabel->SetText(ShortenPath(screen, Folder, BigFont.get(), PathLabel->GetWidth()));
  NameLabel->SetText(Selected >= 0 ? ShortenPath(screen, Images.GetString(Selected), BigFont.get(),
                                                 NameLabel->GetWidth())
                                   : LangStr(kTextNone));
  // With 12 images and First at 10, remaining is 2: next is disabled, prev is enabled, and only
  // the first two thumbnail buttons can be clicked.
  int32_t remaining = Images.GetCount() - First;
  NextImagesButton->SetEnabled(remaining > kThumbCount);
  PrevImagesButton->SetEnabled(First > 0);
  for (int32_t k = 0; k < kThumbCount; ++k) Thumbs[k]->SetEnabled(k < remaining);
}

CBmp32* CImageBrowser::MakeThumbnail(const CStr& path) const {
  auto image = std::make_unique<CBmp32>(0, 0, false);
  uint32_t error = 1;
  // The reduction lets a large image be read smaller before scaling. Any error or an empty image
  // gives null, and the caller owns a non-null result.
  image->LoadFromFile(&path, ThumbnailReduction(path), 1, nullptr, &error);
  if (error != 0 || image->Width() == 0 || image->Height() == 0) return nullptr;
  auto* thumb = new CBmp32(0, 0, false);
  // Each side is capped at 32 separately, and a side already smaller than that keeps its size.
  thumb->AssignScaled(image.get(), std::min(kThumbSize, image->Width()),
                      std::min(kThumbSize, image->Height()));
  return thumb;
}

void CImageBrowser::UpdateThumbs() {
  for (int32_t k = 0; k < kThumbCount; ++k) {
    // Every slot is cleared first, so slots beyond the last image show nothing and nothing is
    // framed.
    Thumbs[k]->SetImage(nullptr);
    Thumbs[k]->SetFrameWhenUp(false);
  }
  int32_t shown = std::min(kThumbCount, Images.GetCount() - First);
  for (int32_t k = 0; k < shown; ++k) {
    std::unique_ptr<CBmp32> thumb(MakeThumbnail(Folder + Images.GetString(First + k)));
    // A file that fails to load leaves its slot without an image; the local bitmap is deleted at
    // the end of each pass.
    if (thumb) Thumbs[k]->SetImage(thumb.get());
    Thumbs[k]->SetFrameWhenUp(First + k == Selected);
  }
}

// The step is taken as given. UpdateInfo keeps the arrows disabled when no images lie that way, so
// First stays a multiple of five within Images.
void CImageBrowser::PageImages(int32_t step) {
  First += step;
  UpdateInfo();
  UpdateThumbs();
}

void CImageBrowser::SelectThumb(int32_t slot) {
  // The previous selection is unframed only if it is on the current strip; otherwise its slot is
  // now showing another image.
  if (Selected >= First && Selected < First + kThumbCount)
    Thumbs[Selected - First]->SetFrameWhenUp(false);
  Selected = First + slot;
  UpdateInfo();
  Thumbs[slot]->SetFrameWhenUp(true);
}

void CImageBrowser::FolderClicked(CControl* owner, CControl*, CListItem* item, bool) {
  CImageBrowser* browser = BrowserOf(owner);
  browser->SetFolder(browser->Folder + item->GetText());
}

void CImageBrowser::UpClicked(CControl* owner, CControl*, int32_t, int32_t) {
  CImageBrowser* browser = BrowserOf(owner);
  browser->SetFolder(browser->Folder + "..");
}

void CImageBrowser::NextClicked(CControl* owner, CControl*, int32_t, int32_t) {
  BrowserOf(owner)->PageImages(kThumbCount);
}

void CImageBrowser::PrevClicked(CControl* owner, CControl*, int32_t, int32_t) {
  BrowserOf(owner)->PageImages(-kThumbCount);
}

void CImageBrowser::ThumbClicked(CControl* owner, CControl* sender, int32_t, int32_t) {
  CImageBrowser* browser = BrowserOf(owner);
  // A sender that is not one of the thumbnails gives -1 and is ignored.
  int32_t slot = browser->Thumbs.IndexOf(static_cast<CButton*>(sender));
  if (slot >= 0) browser->SelectThumb(slot);
}
