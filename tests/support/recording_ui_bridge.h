#pragma once

#include <functional>
#include <memory>

#include <QList>
#include <QMap>
#include <QStringList>

#include "core/ui/ui_bridge.h"

// A UiBridge for tests: records every call in order and answers from a script. Messages close at once.
//
// Log entries: "toast:<text>", "toastLong:<text>", "message:<title>|<message>", "confirm:<title>|<message>",
// "loading:<message>", "loadingMessage:<message>", "dismiss:<message>", "pick:<title>", "input:<title>|<text>",
// "inputConfirm:<text>", "notice:<text>", "hideNotice:<key>", "choose:<title>|<message>|<answers joined by />",
// "withdrawn:<title>".
class RecordingUiBridge final : public UiBridge
{
public:
    QStringList log;
    // Answers of confirm() in turn; no when the list is empty.
    QList<bool> confirmAnswers;
    // Texts confirmed in an input dialog in turn, until its handler closes it or the list runs out.
    QStringList inputAnswers;
    // Answers of choose() in turn (the index of the answer); -1 when the list is empty. stayOpen keeps the question
    // up until its asker withdraws it.
    QList<int> chooseAnswers;
    static constexpr int stayOpen = -100;
    // The questions up now.
    int openQuestions = 0;
    // Runs just before choose() gives its answer, with that answer.
    std::function<void(int answer)> onChoose;
    // The notices on screen: key -> text.
    QMap<QString, QString> notices;
    // What pickFile() answers.
    QString pickedFile;
    // Loading dialogs shown and not yet dismissed.
    int openLoadings = 0;

    void showToast(const QString &text, ToastLength length) override;
    QCoro::Task<> showMessage(QString title, QString message, QString button, bool isDismissible) override;
    QCoro::Task<bool> confirm(QString title, QString message, QString confirmButton, bool isDanger) override;
    std::unique_ptr<UiLoading> showLoading(const QString &message, bool isDismissible) override;
    QCoro::Task<QString> pickFile(QString title, QStringList nameFilters) override;
    void showNotice(const QString &key, const QString &text) override;
    void hideNotice(const QString &key) override;
    QCoro::Task<int> choose(QString title, QString message, QStringList answers, UiWithdrawal withdrawal) override;
    QCoro::Task<> input(
        QString title, QString hint, QString text, QString confirmButton, InputHandler onConfirm) override;
};

// Puts a RecordingUiBridge in force for its lifetime: make it in init(), drop it in cleanup().
class UiRecorder final
{
public:
    UiRecorder();
    ~UiRecorder();
    UiRecorder(const UiRecorder &) = delete;
    UiRecorder &operator=(const UiRecorder &) = delete;

    RecordingUiBridge &bridge() { return *m_bridge; }
    const QStringList &log() const { return m_bridge->log; }

private:
    RecordingUiBridge *m_bridge = nullptr;
    std::unique_ptr<UiBridge> m_previous;
};
