#pragma once
// Qt's own texts (file and print dialogs, standard buttons, the calendar's
// and the editors' tooltips and context menus) in Chinese, from the
// translations that come with the system's Qt.

namespace QtTranslations {
// Installs them on the application once; false when they are not installed
// on this system (Qt's texts then stay English).
bool install();
}
