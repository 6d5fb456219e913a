// The viewer's modal dialogs have a title and a close button only; the
// fixed-size ones cannot be resized either.

#include <QDialog>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "viewer/goto_dialog.h"
#include "viewer/help_window.h"
#include "viewer/image_list.h"
#include "viewer/password_form.h"

namespace orvix {
namespace {

TEST(DialogFrame, OnlyACloseButton) {
  const struct {
    const char* Name;
    std::function<std::unique_ptr<QDialog>()> Make;
    bool FixedSize;
  } cases[] = {
      {"password", [] { return std::make_unique<TPasswordForm>(); }, true},
      {"help", [] { return std::make_unique<TGrelvanMapViewerHelp>(TImageList::Actions()); }, true},
      {"go to", [] { return std::make_unique<TGoToDialog>(false, TFlatPoint{0, 0}, TFlatRect{0, 1, 1, 0}, nullptr); },
       false},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<QDialog> dialog = c.Make();
    dialog->show();
    const Qt::WindowFlags flags = dialog->windowFlags();
    // Without CustomizeWindowHint the window manager picks the buttons itself.
    EXPECT_TRUE(flags.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)) << c.Name;
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) << c.Name;
    EXPECT_EQ(dialog->minimumSize() == dialog->maximumSize(), c.FixedSize) << c.Name;
  }
}

}  // namespace
}  // namespace orvix
