#pragma once

#include <QList>
#include <QPointer>

#include "pages/editor_setting_page/editor_base_dialog.h"

class BookLogic;

// The desktop font panel "字体": the family drop-down (the open book's font list), the size drop-down with the
// text-colour swatch, and the bold, italic and underline toggles. The body rebuilds on any change of what it shows.
class EditorFontDesktop final : public EditorBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorFontDesktop)

public:
    explicit EditorFontDesktop(BookLogic *logic, QWidget *parent = nullptr);

    QString getTitle() const override;
    // 4.0 to 36.0 in steps of 0.5.
    static QList<double> getFontSizeList();
    // "16.0 默认", "17.5 ".
    static QString sizeEntryText(double size);
    // The text of a family entry: the name before the first ": ", "默认字体" for the system font.
    static QString familyEntryText(const QString &entry);

protected:
    QWidget *buildWidgets() override;

private:
    QPointer<BookLogic> m_logic;
};
