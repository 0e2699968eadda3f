#pragma once

#include "models/brief_item.h"

#include <QDialog>
#include <QStringList>

class QHBoxLayout;
class QVBoxLayout;

// One brief item in full: badges, the Chinese text where there is one, the source-language
// text of a machine-translated item for comparison, the sources and a fixed notice. All
// running text can be selected and copied; nothing in it is a link. Holds no state and calls
// no backend; open it with DismissBarrier::open(), so that Esc, "关闭" and a click beside it
// close it. It does not delete itself on closing: the caller owns it (WA_DeleteOnClose for a
// fire-and-forget opening).
class ArticleDetailDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit ArticleDetailDialog(const BriefItem &item, QWidget *parent = nullptr);

    // One line per source domain, in order: the domain, two spaces and the address at the same
    // position, or the domain alone when there are fewer addresses. Addresses beyond the
    // number of domains are not shown.
    static QStringList sourceLines(const BriefItem &item);

    // Width of the scrolling column.
    static constexpr int contentWidth = 720;

    // Whether the item can be read aloud now, in the language shown and (for a translated
    // item) in its own; when not, why (the disabled button's tooltip).
    struct ReadAloudOffer
    {
        bool possible = false;
        QString reason;
        bool originalPossible = false;
        QString originalReason;
    };
    // Adds "朗读", and for a translated item "朗读原文", beside "关闭".
    void offerReadAloud(const ReadAloudOffer &offer);

signals:
    // One of those buttons was pressed; `original` for "朗读原文".
    void readAloudRequested(bool original);

private:
    void addBadges(QVBoxLayout *column, const BriefItem &item);
    void addOriginalBlock(QVBoxLayout *column, const BriefItem &item);
    void addSources(QVBoxLayout *column, const BriefItem &item);

    QHBoxLayout *m_buttons = nullptr;
    bool m_translated = false;
};
