#pragma once

#include <memory>

#include <QObject>

#include "support/server_fixture.h"

// The question over a chapter whose save failed ("章节尚未保存"), asked when the window or the chapter's tab closes, as
// the program shows it: dismissed, it gives the keys back to the text; once the queue's own retry has stored the
// text, it goes by itself and the close goes on.
class TestHostCloseQuestion : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dismissedQuestionGivesTheKeysBack_data();
    void dismissedQuestionGivesTheKeysBack();
    void questionGoesOnceTheTextIsStored_data();
    void questionGoesOnceTheTextIsStored();

private:
    std::unique_ptr<ServerFixture> m_fixture;
};
