#include "large_brief_json.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

const QStringList chineseWords = {
    u"新能源"_s,   u"汽车"_s,   u"销量"_s, u"同比"_s,     u"增长"_s,   u"芯片"_s, u"供应链"_s, u"半导体"_s,
    u"光伏"_s,     u"储能"_s,   u"电池"_s, u"出口"_s,     u"政策"_s,   u"监管"_s, u"市场"_s,   u"份额"_s,
    u"企业"_s,     u"发布"_s,   u"财报"_s, u"利润"_s,     u"下滑"_s,   u"回暖"_s, u"订单"_s,   u"产能"_s,
    u"扩张"_s,     u"投资"_s,   u"并购"_s, u"风险"_s,     u"预计"_s,   u"季度"_s, u"全球"_s,   u"国内"_s,
    u"人工智能"_s, u"大模型"_s, u"算力"_s, u"数据中心"_s, u"云计算"_s, u"价格"_s, u"上涨"_s,   u"下降"_s,
    u"行业"_s,     u"龙头"_s,   u"消费"_s, u"需求"_s,     u"技术"_s,   u"突破"_s, u"标准"_s,
};
const QStringList englishWords = {
    u"Nvidia"_s, u"chip"_s,     u"demand"_s,  u"supply"_s,     u"chain"_s,   u"battery"_s, u"prices"_s,
    u"rise"_s,   u"fall"_s,     u"quarter"_s, u"revenue"_s,    u"exports"_s, u"Europe"_s,  u"tariff"_s,
    u"solar"_s,  u"capacity"_s, u"factory"_s, u"investment"_s, u"AI"_s,      u"model"_s,   u"market"_s,
};
const QStringList domains = {u"xinhua.net"_s, u"caixin.com"_s, u"reuters.com"_s,   u"ft.com"_s,
                             u"36kr.com"_s,   u"yicai.com"_s,  u"bloomberg.com"_s, u"thepaper.cn"_s};
const QStringList topicNames = {u"新能源"_s, u"半导体"_s, u"人工智能"_s, u"光伏"_s, u"消费电子"_s, u"汽车"_s};
const QStringList statuses = {u"verified"_s, u"single_source"_s, u"suspicious"_s, u"pending"_s};

QString chinese(QRandomGenerator &random, int characters)
{
    QString text;
    while (text.size() < characters) {
        text += chineseWords.at(random.bounded(chineseWords.size()));
        if (random.bounded(8) == 0)
            text += u'，';
    }
    return text + u'。';
}

QString english(QRandomGenerator &random, int words)
{
    QStringList parts;
    for (int i = 0; i < words; ++i)
        parts.append(englishWords.at(random.bounded(englishWords.size())));
    return parts.join(u' ');
}

QJsonArray texts(QRandomGenerator &random, int count, bool foreign)
{
    QJsonArray result;
    for (int i = 0; i < count; ++i)
        result.append(foreign ? english(random, 8) : chinese(random, 24));
    return result;
}

// One item as the backend sends it: mostly Chinese, one in five foreign with translations.
QJsonObject item(QRandomGenerator &random, int index)
{
    const bool foreign = random.bounded(5) == 0;
    QJsonArray sources;
    const int sourceCount = 1 + random.bounded(3);
    for (int i = 0; i < sourceCount; ++i) {
        const QString domain = domains.at(random.bounded(domains.size()));
        sources.append(
            QJsonObject{{u"domain"_s, domain},
                        {u"url"_s, QString(u"https://"_s + domain + u"/news/"_s + QString::number(index * 10 + i))}});
    }
    QJsonObject json{
        {u"id"_s, QString(u"item-"_s + QString::number(index))},
        {u"title"_s, foreign ? english(random, 9) : chinese(random, 22)},
        {u"summary"_s, foreign ? english(random, 45) : chinese(random, 120)},
        {u"key_points"_s, texts(random, 3 + random.bounded(2), foreign)},
        {u"impact"_s, foreign ? english(random, 15) : chinese(random, 40)},
        {u"sources"_s, sources},
        {u"verification_status"_s, statuses.at(random.bounded(statuses.size()))},
        {u"confidence"_s, random.bounded(1.0)},
        {u"published_at"_s, u"2024-05-01T08:30:00+08:00"_s},
        {u"topics"_s, QJsonArray{topicNames.at(random.bounded(topicNames.size())),
                                 topicNames.at(random.bounded(topicNames.size()))}},
        {u"entities"_s, QJsonArray{u"比亚迪"_s, u"宁德时代"_s}},
        {u"weight"_s, u"normal"_s},
        {u"ad_suspicion"_s, 0.05},
        {u"can_translate"_s, foreign},
        {u"is_important"_s, random.bounded(6) == 0},
        {u"is_read"_s, false},
        {u"source_language"_s, foreign ? u"en"_s : u"zh"_s},
        {u"source_language_name"_s, foreign ? u"英语"_s : u"中文"_s},
        {u"has_translation"_s, foreign},
    };
    if (foreign) {
        json.insert(u"title_zh"_s, chinese(random, 22));
        json.insert(u"summary_zh"_s, chinese(random, 120));
        json.insert(u"key_points_zh"_s, texts(random, 3, false));
        json.insert(u"impact_zh"_s, chinese(random, 40));
    }
    return json;
}

} // namespace

QJsonObject largeBriefJson(int itemCount)
{
    QRandomGenerator random(20240501);
    QJsonArray sections;
    for (int s = 0; s < 10; ++s) {
        QJsonArray items;
        for (int i = 0; i < itemCount / 10; ++i)
            items.append(item(random, s * (itemCount / 10) + i));
        sections.append(QJsonObject{{u"title"_s, QString(u"板块"_s + QString::number(s))}, {u"items"_s, items}});
    }
    return QJsonObject{
        {u"brief_date"_s, u"2024-05-01"_s},
        {u"sections"_s, sections},
        {u"stats"_s,
         QJsonObject{{u"item_count"_s, itemCount}, {u"verified_count"_s, itemCount * 2 / 5}, {u"source_count"_s, 900}}},
        {u"personalized"_s, true},
        {u"disclaimer"_s, u"内容由机器整理，仅供参考。"_s},
        {u"subscribed_topics"_s, QJsonArray{u"新能源"_s}},
    };
}
