#include "pages/brief/read_aloud_script.h"

#include "pages/brief/read_aloud_texts.h"
#include "widgets/important_chip.h"
#include "widgets/verification_chip.h"

#include <QRegularExpression>

namespace {

bool saysSomething(const QString &piece)
{
    for (const QChar c : piece)
        if (c.isLetterOrNumber())
            return true;
    return false;
}

bool isSentenceEnd(const QString &text, qsizetype at)
{
    static const QString always = QStringLiteral("。！？；!?;\n");
    const QChar c = text.at(at);
    if (always.contains(c))
        return true;
    // "3.5" and "U.S.A" go on; "end. Next" and a final "." end a sentence.
    return c == QLatin1Char('.') && (at + 1 == text.size() || text.at(at + 1).isSpace());
}

QStringList sentences(const QString &text)
{
    QStringList out;
    qsizetype start = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (!isSentenceEnd(text, at))
            continue;
        out << text.mid(start, at + 1 - start).trimmed();
        start = at + 1;
    }
    out << text.mid(start).trimmed();
    out.removeIf([](const QString &piece) { return piece.isEmpty(); });
    return out;
}

// A long sentence in chunks of at most longPiece characters, cut after commas where it can.
QStringList cutAtCommas(const QString &sentence)
{
    static const QString commas = QStringLiteral("，,、：:");
    QStringList out;
    QString chunk;
    qsizetype lastComma = -1;
    for (const QChar c : sentence) {
        chunk += c;
        if (commas.contains(c))
            lastComma = chunk.size();
        if (chunk.size() >= ReadAloudScript::longPiece && lastComma > 0) {
            out << chunk.left(lastComma).trimmed();
            chunk = chunk.mid(lastComma);
            lastComma = -1;
        }
    }
    if (!chunk.trimmed().isEmpty())
        out << chunk.trimmed();
    return out;
}

void append(QStringList &script, const QString &text)
{
    script << ReadAloudScript::pieces(text);
}

} // namespace

QString ReadAloudScript::withoutAddresses(const QString &text)
{
    // An address ends on a character that is not sentence punctuation: "见 https://a.cn/x。"
    // keeps its full stop.
    static const QRegularExpression address(
        QStringLiteral(R"((?:https?://|www\.)[A-Za-z0-9\-._~:/?#\[\]@!$&'()*+,;=%]*[A-Za-z0-9/#=_\-~%&+])"),
        QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    result.replace(address, QString());
    return result;
}

QStringList ReadAloudScript::pieces(const QString &text)
{
    QStringList cut;
    for (const QString &sentence : sentences(withoutAddresses(text)))
        cut << (sentence.size() > longPiece ? cutAtCommas(sentence) : QStringList{sentence});
    cut.removeIf([](const QString &piece) { return !saysSomething(piece); });

    QStringList joined;
    QString carried;
    for (const QString &piece : std::as_const(cut)) {
        carried += piece;
        if (carried.size() >= shortPiece) {
            joined << carried;
            carried.clear();
        }
    }
    if (!carried.isEmpty()) {
        if (joined.isEmpty())
            joined << carried;
        else
            joined.last() += carried;
    }
    return joined;
}

QString ReadAloudScript::badgeWords(const BriefItem &item)
{
    QStringList words;
    if (item.isImportant())
        words << ImportantChip::importantLook().text;
    words << VerificationChip::lookFor(item.verificationStatus()).text;
    QString spoken = words.join(ReadAloudTexts::wordSeparator);
    // "已核实·多信源": the dot is a pause, not a word.
    spoken.replace(QChar(0x00B7), ReadAloudTexts::wordSeparator);
    return spoken + ReadAloudTexts::sentenceEnd;
}

QStringList ReadAloudScript::card(const BriefItem &item)
{
    QStringList script;
    append(script, item.displayTitle());
    script << badgeWords(item);
    append(script, item.displaySummary());
    for (const QString &point : item.displayKeyPoints())
        append(script, point);
    return script;
}

QStringList ReadAloudScript::original(const BriefItem &item)
{
    QStringList script;
    append(script, item.title());
    append(script, item.summary());
    for (const QString &point : item.keyPoints())
        append(script, point);
    return script;
}
