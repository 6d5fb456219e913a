/*
 * Runs the modal about dialog: a picture label at the bottom, with two invisible link areas and a
 * close button above it. A left click on a link area goes through its OnClick to LogoClick and on
 * to OpenSite with the maker's address. A left press elsewhere on the picture falls through the
 * label to the form, which lets the window system move it or else follows the pointer itself.
 */
#include "viewer/about_window.h"

#include "viewer/goto_web.h"
#include "viewer/maker_addresses.h"
#include "viewer/texts.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

#include <memory>
#include <utility>

namespace orvix {

namespace {

// Must equal the size of the pixmap from MakeAboutPicture, since the label shows it unscaled.
constexpr QSize kAboutSize(320, 193);

QString LinkHint() {
  return QString::fromUtf8(texts::kAboutLinkHintLine1) + u'\n' + QString::fromUtf8(texts::kAboutLinkHintLine2) + u'\n' +
         QString::fromStdString(MakerWebAddress());
}

}  // namespace

// Builds the shape from nine stacked bands, mirrored top to bottom. Width and height must both
// exceed 12, or the outermost and middle bands turn empty or inverted.
QRegion AboutWindowRegion(QSize size) {
  const int w = size.width();
  const int h = size.height();
  // Each row as (left, top)-(right, bottom), right and bottom outside.
  const int rows[][4] = {{6, 0, w - 6, 1},         {3, 1, w - 3, 2},         {2, 2, w - 2, 3},
                         {1, 3, w - 1, 6},         {0, 6, w, h - 6},         {1, h - 6, w - 1, h - 3},
                         {2, h - 3, w - 2, h - 2}, {3, h - 2, w - 3, h - 1}, {6, h - 1, w - 6, h}};
  QRegion region;
  // QRect takes both corner points as inside, hence the -1: for a width of 320 the first band
  // covers x 6 to 313 in row 0 only.
  for (const auto& r : rows) region += QRect(QPoint(r[0], r[1]), QPoint(r[2] - 1, r[3] - 1));
  return region;
}

TLinkArea::TLinkArea(const QRect& geometry, QWidget* parent) : QWidget(parent) {
  setGeometry(geometry);
  setCursor(Qt::PointingHandCursor);
  setToolTip(LinkHint());
}

void TLinkArea::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The first click of a double click has opened the link already: one
  // double click opens one browser window, not two.
  const bool second = std::exchange(FInDoubleClick, false);
  // A release after the pointer was dragged off the area counts as no click.
  if (!second && rect().contains(event->position().toPoint()) && OnClick) OnClick();
}

void TLinkArea::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt sends press, release, double click, release: the double click replaces the second press, so
  // the flag set here reaches exactly the release that must be ignored.
  if (event->button() == Qt::LeftButton) FInDoubleClick = true;
}

TMapViewerAboutForm::TMapViewerAboutForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint),
      Image(new QLabel(this)),
      Logo(new TLinkArea(QRect(53, 6, 168, 13), this)),
      LinkSite(new TLinkArea(QRect(1, 152, 145, 14), this)),
      Button1(new QPushButton(QString::fromUtf8(texts::kButtonClose), this)),
      OpenSite([](const std::string& url) { OpenWebSite(url); }) {
  setWindowTitle(QString::fromUtf8(texts::kAboutCaption));
  setFixedSize(kAboutSize);
  Image->setGeometry(QRect(QPoint(0, 0), kAboutSize));
  Image->setPixmap(MakeAboutPicture(QString::fromStdString(MakerWebAddress())));
  // Presses on the picture reach the window, which drags itself.
  Image->setAttribute(Qt::WA_TransparentForMouseEvents);
  Image->lower();
  Logo->OnClick = [this] { LogoClick(); };
  LinkSite->OnClick = [this] { LogoClick(); };
  Button1->setGeometry(234, 159, 77, 25);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

// Link areas do not accept presses, so Qt passes those on to the form; without this test, pressing
// a link would start a drag. The first area covers x 53 to 220, so x = 221 drags again.
bool TMapViewerAboutForm::IsDragPoint(QPoint clientPoint) const {
  // QRect::contains treats right and bottom as outside, as the link areas need.
  return !Logo->geometry().contains(clientPoint) && !LinkSite->geometry().contains(clientPoint);
}

void TMapViewerAboutForm::LogoClick() {
  if (OpenSite) OpenSite(MakerWebAddress());
}

void TMapViewerAboutForm::showEvent(QShowEvent* event) {
  setMask(AboutWindowRegion(size()));
  QDialog::showEvent(event);
}

void TMapViewerAboutForm::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !IsDragPoint(event->position().toPoint())) {
    QDialog::mousePressEvent(event);
    return;
  }
  // The window manager moves the window where it can; elsewhere we follow the pointer.
  if (windowHandle() && windowHandle()->startSystemMove()) return;
  FDragging = true;
  // Keeps the grabbed point under the pointer: a press at (500, 300) on a window at (400, 250)
  // stores (100, 50), and moving to (520, 310) puts the window at (420, 260).
  FDragOffset = event->globalPosition().toPoint() - pos();
}

void TMapViewerAboutForm::mouseMoveEvent(QMouseEvent* event) {
  // The button state is tested too, so a release that never arrived does not leave the window
  // stuck to the pointer.
  if (FDragging && (event->buttons() & Qt::LeftButton)) move(event->globalPosition().toPoint() - FDragOffset);
  QDialog::mouseMoveEvent(event);
}

void TMapViewerAboutForm::mouseReleaseEvent(QMouseEvent* event) {
  FDragging = false;
  QDialog::mouseReleaseEvent(event);
}

void ShowMapViewerAbout() {
  const auto about = std::make_unique<TMapViewerAboutForm>(QApplication::activeWindow());
  about->exec();
}

}  // namespace orvix
