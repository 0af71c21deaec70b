#pragma once

#include <QPointer>

#include "core/database/book/book.h"
#include "pages/book_page/book_logic.h"
#include "widgets/ov_view/ov_stateful_view.h"

class OvRoute;

// The developers' way into the phone form (DeveloperOptions::phoneEditor): a full page with the open book's
// catalogue of the book-page scene, where a tapped chapter opens the phone editing screen. It makes and registers
// the book's logic, which lives as long as this page, so the phone screen finds the open book as it does on a
// phone.
class DeveloperBookPage final : public OvStatefulView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeveloperBookPage)

public:
    explicit DeveloperBookPage(const Book &book, QWidget *parent = nullptr);

    // Pushes the page for the book; null without a navigator.
    static OvRoute *start(const Book &book);

    BookLogic *bookLogic() const { return m_bookLogic; }

protected:
    QWidget *onBuild() override;

private:
    QPointer<BookLogic> m_bookLogic;
};
