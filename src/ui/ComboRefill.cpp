#include "ComboRefill.h"
#include "ScreenFrame.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

namespace {
class Refill : public QObject {
public:
    Refill(QComboBox *combo, std::function<void(QComboBox *)> fill) : QObject(combo), m_combo(combo), m_fill(std::move(fill)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) {
            const QString text = m_combo->currentText();
            TryDb([this] { m_fill(m_combo); });
            if (m_combo->isEditable() && m_combo->currentText() != text)
                m_combo->setEditText(text);
        }
        return false;
    }

private:
    QComboBox *m_combo;
    std::function<void(QComboBox *)> m_fill;
};
} // namespace

void RefillOnEnter(QComboBox *combo, std::function<void(QComboBox *)> fill)
{
    auto *r = new Refill(combo, std::move(fill));
    combo->installEventFilter(r);
    if (combo->lineEdit())
        combo->lineEdit()->installEventFilter(r);
}
