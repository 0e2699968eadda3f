#include "models/brief_codec.h"

#include "core/little_endian.h"

#include "core/packed_texts.h"
#include "core/parallel_conversion.h"
#include "core/tidewell_exception.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace {

enum ItemFlag : quint8 {
    Important = 1 << 0,
    Read = 1 << 1,
    HasTranslation = 1 << 2,
    HasImpact = 1 << 3,
    HasTitleZh = 1 << 4,
    HasSummaryZh = 1 << 5,
    HasImpactZh = 1 << 6,
};
constexpr quint8 kKnownFlags = 0x7f;
constexpr int kListCount = 5;
// Far beyond any brief; a count past it is damage, not data.
constexpr quint32 kMaxCount = 10'000'000;

class Writer final
{
public:
    explicit Writer(QByteArray &out)
        : m_out(out)
    {}

    template<typename T>
    void put(T value)
    {
        LittleEndian::append(m_out, value);
    }
    void putDouble(double value)
    {
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        put(bits);
    }
    // A group of texts: their count and lengths, then their units, each text followed by a zero.
    void putTexts(const QList<const QString *> &texts)
    {
        put(quint32(texts.size()));
        qsizetype units = 0;
        for (const QString *text : texts) {
            put(quint32(text->size()));
            units += text->isEmpty() ? 0 : text->size() + 1;
        }
        put(quint32(units));
        for (const QString *text : texts) {
            if (text->isEmpty())
                continue;
            static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "texts are written as the machine keeps them");
            m_out.append(reinterpret_cast<const char *>(text->constData()), text->size() * qsizetype(sizeof(char16_t)));
            m_out.append("\0\0", 2);
        }
    }

private:
    QByteArray &m_out;
};

// Reads from a span of bytes; every step checks that the bytes are there and throws
// FormatException (caught by decode) when they are not.
class Reader final
{
public:
    explicit Reader(QByteArrayView bytes)
        : m_bytes(bytes)
    {}

    template<typename T>
    T take()
    {
        return LittleEndian::read<T>(need(sizeof(T)));
    }
    double takeDouble()
    {
        const quint64 bits = take<quint64>();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    quint32 takeCount()
    {
        const quint32 count = take<quint32>();
        if (count > kMaxCount)
            throw FormatException(QStringLiteral("stored brief: count out of range"));
        return count;
    }
    // A group of texts as putTexts wrote it, into `texts` in order.
    void takeTexts(const QList<QString *> &texts)
    {
        if (takeCount() != quint32(texts.size()))
            throw FormatException(QStringLiteral("stored brief: unexpected number of texts"));
        QVarLengthArray<quint32, 32> lengths;
        for (qsizetype i = 0; i < texts.size(); ++i)
            lengths.append(takeCount());
        const quint32 units = takeCount();
        PackedTexts block(need(qsizetype(units) * qsizetype(sizeof(char16_t))), units);
        for (qsizetype i = 0; i < texts.size(); ++i) {
            if (!block.take(lengths[i], *texts[i]))
                throw FormatException(QStringLiteral("stored brief: text out of bounds"));
        }
        if (!block.atEnd())
            throw FormatException(QStringLiteral("stored brief: stray text units"));
    }
    bool atEnd() const { return m_at == m_bytes.size(); }
    qsizetype position() const { return m_at; }

private:
    const char *need(qsizetype size)
    {
        if (size < 0 || size > m_bytes.size() - m_at)
            throw FormatException(QStringLiteral("stored brief: truncated"));
        const char *at = m_bytes.data() + m_at;
        m_at += size;
        return at;
    }

    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

} // namespace

// Both records are built here field by field, the way fromJson builds them.
class BriefCodecAccess final
{
public:
    static QByteArray encodeItem(const BriefItem &item);
    static BriefItem decodeItem(QByteArrayView bytes);
    static void setFields(DailyBrief &brief, QString date, QString disclaimer, qint64 itemCount, qint64 verified,
                          bool personalized, QList<BriefItem> items);
};

QByteArray BriefCodecAccess::encodeItem(const BriefItem &item)
{
    const BriefItem::Data &d = *item.d;
    QByteArray out;
    Writer writer(out);
    quint8 flags = 0;
    flags |= d.isImportant ? Important : 0;
    flags |= d.isRead ? Read : 0;
    flags |= d.hasTranslation ? HasTranslation : 0;
    flags |= d.impact ? HasImpact : 0;
    flags |= d.titleZh ? HasTitleZh : 0;
    flags |= d.summaryZh ? HasSummaryZh : 0;
    flags |= d.impactZh ? HasImpactZh : 0;
    writer.put(flags);
    writer.putDouble(d.confidence);
    const QStringList *lists[kListCount] = {&d.keyPoints, &d.sourceDomains, &d.sourceUrls, &d.topics, &d.keyPointsZh};
    for (const QStringList *list : lists)
        writer.put(quint32(list->size()));

    QList<const QString *> texts = {
        &d.id, &d.title, &d.summary, &d.verificationStatus, &d.publishedDate, &d.sourceLanguage, &d.sourceLanguageName};
    for (const std::optional<QString> *text : {&d.impact, &d.titleZh, &d.summaryZh, &d.impactZh}) {
        if (*text)
            texts.append(&**text);
    }
    for (const QStringList *list : lists) {
        for (const QString &text : *list)
            texts.append(&text);
    }
    writer.putTexts(texts);
    return out;
}

BriefItem BriefCodecAccess::decodeItem(QByteArrayView bytes)
{
    Reader reader(bytes);
    auto data = std::make_shared<BriefItem::Data>();
    BriefItem::Data &d = *data;
    const quint8 flags = reader.take<quint8>();
    if (flags & ~kKnownFlags)
        throw FormatException(QStringLiteral("stored brief: unknown item flags"));
    d.isImportant = flags & Important;
    d.isRead = flags & Read;
    d.hasTranslation = flags & HasTranslation;
    d.confidence = reader.takeDouble();
    if (!std::isfinite(d.confidence)) // JSON has no such numbers
        throw FormatException(QStringLiteral("stored brief: confidence out of range"));
    QStringList *lists[kListCount] = {&d.keyPoints, &d.sourceDomains, &d.sourceUrls, &d.topics, &d.keyPointsZh};
    quint32 listSizes[kListCount];
    for (quint32 &size : listSizes)
        size = reader.takeCount();

    QList<QString *> texts = {
        &d.id, &d.title, &d.summary, &d.verificationStatus, &d.publishedDate, &d.sourceLanguage, &d.sourceLanguageName};
    const std::pair<std::optional<QString> *, ItemFlag> optionals[] = {
        {&d.impact, HasImpact}, {&d.titleZh, HasTitleZh}, {&d.summaryZh, HasSummaryZh}, {&d.impactZh, HasImpactZh}};
    for (const auto &[text, flag] : optionals) {
        if (flags & flag)
            texts.append(&text->emplace());
    }
    for (int i = 0; i < kListCount; ++i) {
        if (listSizes[i] > bytes.size()) // every text takes at least its length's four bytes
            throw FormatException(QStringLiteral("stored brief: list out of range"));
        lists[i]->resize(listSizes[i]);
        for (QString &text : *lists[i])
            texts.append(&text);
    }
    reader.takeTexts(texts);
    if (!reader.atEnd())
        throw FormatException(QStringLiteral("stored brief: stray item bytes"));
    return BriefItem(std::move(data));
}

void BriefCodecAccess::setFields(DailyBrief &brief, QString date, QString disclaimer, qint64 itemCount, qint64 verified,
                                 bool personalized, QList<BriefItem> items)
{
    brief.m_briefDate = std::move(date);
    brief.m_disclaimer = std::move(disclaimer);
    brief.m_itemCount = itemCount;
    brief.m_verifiedCount = verified;
    brief.m_personalized = personalized;
    brief.m_items = std::move(items);
}

QByteArray BriefCodec::encode(const DailyBrief &brief)
{
    QByteArray out;
    Writer writer(out);
    writer.put(qint64(brief.itemCount()));
    writer.put(qint64(brief.verifiedCount()));
    writer.put(quint8(brief.personalized() ? 1 : 0));
    writer.putTexts({&brief.briefDate(), &brief.disclaimer()});

    QList<QByteArray> items;
    items.reserve(brief.items().size());
    qsizetype itemBytes = 0;
    for (const BriefItem &item : brief.items()) {
        items.append(BriefCodecAccess::encodeItem(item));
        itemBytes += items.last().size();
    }
    // Where each item ends, counted from the first item's start.
    writer.put(quint32(items.size()));
    if (itemBytes > std::numeric_limits<quint32>::max())
        throw FormatException(QStringLiteral("stored brief: too large"));
    out.reserve(out.size() + items.size() * 4 + itemBytes);
    quint32 end = 0;
    for (const QByteArray &item : std::as_const(items)) {
        end += quint32(item.size());
        writer.put(end);
    }
    for (const QByteArray &item : std::as_const(items))
        out.append(item);
    return out;
}

std::optional<DailyBrief> BriefCodec::decode(QByteArrayView bytes)
{
    try {
        Reader reader(bytes);
        const qint64 itemCount = reader.take<qint64>();
        const qint64 verified = reader.take<qint64>();
        const quint8 personalized = reader.take<quint8>();
        if (personalized > 1)
            return std::nullopt;
        QString date;
        QString disclaimer;
        reader.takeTexts({&date, &disclaimer});

        const quint32 count = reader.takeCount();
        if (qsizetype(count) * 4 > bytes.size())
            return std::nullopt;
        QList<std::pair<qsizetype, qsizetype>> spans;
        spans.reserve(count);
        qsizetype start = 0;
        for (quint32 i = 0; i < count; ++i) {
            const qsizetype end = reader.take<quint32>();
            if (end < start)
                return std::nullopt;
            spans.append({start, end - start});
            start = end;
        }
        // The items fill the rest exactly.
        if (reader.position() + start != bytes.size())
            return std::nullopt;
        // Items are independent of each other, so a long brief is read on several cores.
        const QByteArrayView itemBytes = bytes.sliced(reader.position());
        QList<BriefItem> items = ParallelConversion::map<BriefItem>(
            spans, [itemBytes](const std::pair<qsizetype, qsizetype> &span) {
                return BriefCodecAccess::decodeItem(itemBytes.sliced(span.first, span.second));
            });
        DailyBrief brief;
        BriefCodecAccess::setFields(brief, std::move(date), std::move(disclaimer), itemCount, verified,
                                    personalized == 1, std::move(items));
        return brief;
    } catch (const FormatException &) {
        return std::nullopt;
    }
}
