#pragma once

#include <memory>

#include <QStringList>

// Watches the program's database connection for statements that hand a stored text to the program: any whose
// answer has the text column of an article, a snapshot or a recycle-bin row. A text compared or copied inside a
// statement is not counted. Watches from construction to destruction; build it while the database is open.
class TextReadCounter final
{
public:
    TextReadCounter();
    ~TextReadCounter();

    // The statements seen so far (their SQL), once per run.
    QStringList reads() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};
