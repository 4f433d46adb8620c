#pragma once
// Qt's own texts (file and print dialogs, standard buttons, the calendar's
// and the editors' tooltips and context menus) in Chinese, from the
// translations that come with the system's Qt.

namespace QtTranslations {
// Makes Chinese (China) the program's locale (dates, day and month names,
// sizes, numbers of Qt's widgets), then installs Qt's texts on the
// application once; false when those are not installed on this system
// (Qt's texts then stay English, the locale is Chinese all the same).
bool install();
}
