#pragma once

#include <algorithm>

#include <QList>
#include <QRect>
#include <QString>

namespace tandrel {

// One recognised word, its rectangle in the picture that was read, and where it sits.
struct ReadWord {
    QString text;
    QRect box;
    int line = 0;   // running index of its line over the whole picture
    int block = 0;  // running index of its block (a column, a panel)
};

// What reading a picture gave: the words in reading order, or why there are none.
struct TextReading {
    QList<ReadWord> words;
    // Set when the reading failed (no engine, no language data, a bad picture).
    QString error;
    bool cancelled = false;

    bool ok() const { return error.isEmpty() && !cancelled; }

    // The words as lines; blocks apart by a blank line, wide gaps in a line (table columns)
    // kept as runs of spaces.
    QString text() const {
        QString out;
        const ReadWord* previous = nullptr;
        for (const ReadWord& word : words) {
            if (previous != nullptr) {
                if (word.block != previous->block) {
                    out += QStringLiteral("\n\n");
                } else if (word.line != previous->line) {
                    out += QLatin1Char('\n');
                } else {
                    const int charWidth =
                        std::max(1, previous->box.width() / std::max<int>(1, previous->text.size()));
                    const int gap = word.box.left() - previous->box.right();
                    out += gap > 3 * charWidth ? QStringLiteral("    ") : QStringLiteral(" ");
                }
            }
            out += word.text;
            previous = &word;
        }
        return out;
    }

    int lineCount() const {
        int count = 0;
        int last = -1;
        for (const ReadWord& word : words) {
            if (word.line != last) {
                ++count;
                last = word.line;
            }
        }
        return count;
    }
};

}  // namespace tandrel
