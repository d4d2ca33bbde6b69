// The shell of a free desktop, through Qt's desktop services (xdg-open and
// the desktop's portal).
#include "shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace Shell {

void open(const QUrl &address)
{
    QDesktopServices::openUrl(address);
}

} // namespace Shell
