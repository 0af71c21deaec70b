/*
 * Runs the helper test classes one after another in a single process, under one application object
 * that outlives them all.
 */
#include <QCoreApplication>
#include <QTest>

#include "test_article_helper.h"
#include "test_article_rescue.h"
#include "test_article_save_queue.h"
#include "test_book_helper.h"
#include "test_history_helper.h"
#include "test_recycle_helper.h"
#include "test_stat_helper.h"
#include "test_text_storage.h"

template <typename T> int run(int argc, char *argv[])
{
    T test;
    return QTest::qExec(&test, argc, argv);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int status = 0;
    // qExec() returns non-zero when a test fails; OR-ing the results keeps an early failure
    // visible in the exit code while the remaining classes still run.
    status |= run<TestArticleHelper>(argc, argv);
    status |= run<TestArticleRescue>(argc, argv);
    status |= run<TestArticleSaveQueue>(argc, argv);
    status |= run<TestBookHelper>(argc, argv);
    status |= run<TestHistoryHelper>(argc, argv);
    status |= run<TestRecycleHelper>(argc, argv);
    status |= run<TestStatHelper>(argc, argv);
    status |= run<TestTextStorage>(argc, argv);
    return status;
}
