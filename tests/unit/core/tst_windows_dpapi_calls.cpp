#include "core/base64.h"
#include "core/windows_dpapi_calls.h"

#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

// The DPAPI call sequence of the Windows build against a recording stand-in for the system:
// which blocks are allocated, what the system is handed, and that every path releases the
// blocks in the same order.
namespace {

struct FakeSystem
{
    enum class Outcome { Succeed, Fail, FailLeavingData, SucceedEmpty };

    Outcome outcome = Outcome::Succeed;
    std::string result = "protected";
    int failingAllocation = 0; // 1-based; 0 lets every LocalAlloc succeed

    int allocations = 0;
    std::map<void *, std::string> names;
    std::map<void *, std::size_t> sizes;
    std::vector<std::string> events;
    QStringList releasedUnwiped; // data blocks that still held a non-zero byte when freed
    std::string seenInput;
    const void *seenInputAddress = nullptr;

    void *allocate(std::size_t bytes, const std::string &name)
    {
        void *memory = std::calloc(1, bytes);
        names[memory] = name;
        sizes[memory] = bytes;
        return memory;
    }
};

FakeSystem fake;

void *localAlloc(unsigned int flags, std::size_t bytes)
{
    static const char *const order[] = {"buffer", "input blob", "output blob"};
    const int index = fake.allocations++;
    if (index + 1 == fake.failingAllocation)
        return nullptr;
    fake.events.push_back(std::string("alloc ") + order[index % 3] + (flags == 0x40 ? "" : " without LPTR"));
    return fake.allocate(bytes, order[index % 3]);
}

void *localFree(void *memory)
{
    fake.events.push_back("free " + fake.names.at(memory));
    // The blobs hold only a count and a pointer; the buffer and the output bytes hold data.
    const std::string &name = fake.names.at(memory);
    const auto *bytes = static_cast<const unsigned char *>(memory);
    if ((name == "buffer" || name == "output data")
        && std::any_of(bytes, bytes + fake.sizes.at(memory), [](unsigned char byte) { return byte != 0; }))
        fake.releasedUnwiped.append(QString::fromStdString(name));
    std::free(memory);
    return nullptr;
}

int transform(WindowsDataBlob *in, const void *description, WindowsDataBlob *entropy, void *reserved, void *prompt,
              unsigned long flags, WindowsDataBlob *out, const char *name)
{
    fake.events.push_back(name);
    if (description != nullptr || entropy != nullptr || reserved != nullptr || prompt != nullptr || flags != 1)
        fake.events.push_back("unexpected arguments");
    fake.seenInput.assign(reinterpret_cast<const char *>(in->pbData), in->cbData);
    fake.seenInputAddress = in->pbData;

    if (fake.outcome == FakeSystem::Outcome::Fail)
        return 0;
    const std::string &bytes = fake.outcome == FakeSystem::Outcome::SucceedEmpty ? std::string() : fake.result;
    out->pbData = static_cast<unsigned char *>(fake.allocate(bytes.size() + 1, "output data"));
    out->cbData = static_cast<std::uint32_t>(bytes.size());
    bytes.copy(reinterpret_cast<char *>(out->pbData), bytes.size());
    return fake.outcome == FakeSystem::Outcome::FailLeavingData ? 0 : 1;
}

int cryptProtectData(WindowsDataBlob *in, const wchar_t *description, WindowsDataBlob *entropy, void *reserved,
                     void *prompt, unsigned long flags, WindowsDataBlob *out)
{
    return transform(in, description, entropy, reserved, prompt, flags, out, "protect");
}

int cryptUnprotectData(WindowsDataBlob *in, wchar_t **description, WindowsDataBlob *entropy, void *reserved,
                       void *prompt, unsigned long flags, WindowsDataBlob *out)
{
    return transform(in, description, entropy, reserved, prompt, flags, out, "unprotect");
}

const WindowsDpapiCalls calls(WindowsDpapiFunctions{localAlloc, localFree, cryptProtectData, cryptUnprotectData});

using Events = std::vector<std::string>;

} // namespace

Q_DECLARE_METATYPE(FakeSystem::Outcome)

class WindowsDpapiCallsTest final : public QObject
{
    Q_OBJECT

private slots:
    void init() { fake = FakeSystem(); }

    void protectReleasesInOrderOnEveryPath_data()
    {
        QTest::addColumn<FakeSystem::Outcome>("outcome");
        QTest::addColumn<int>("failingAllocation");
        QTest::addColumn<bool>("gives");
        QTest::addColumn<QStringList>("releases");

        const QStringList all{"free output data", "free output blob", "free input blob", "free buffer"};
        using O = FakeSystem::Outcome;
        QTest::newRow("success") << O::Succeed << 0 << true << all;
        QTest::newRow("call fails") << O::Fail << 0 << false << all.mid(1);
        QTest::newRow("call fails leaving data") << O::FailLeavingData << 0 << false << all;
        QTest::newRow("call gives no bytes") << O::SucceedEmpty << 0 << false << all;
        QTest::newRow("buffer not allocated") << O::Succeed << 1 << false << QStringList();
        QTest::newRow("input blob not allocated") << O::Succeed << 2 << false << all.mid(3);
        QTest::newRow("output blob not allocated") << O::Succeed << 3 << false << all.mid(2);
    }

    void protectReleasesInOrderOnEveryPath()
    {
        QFETCH(FakeSystem::Outcome, outcome);
        QFETCH(int, failingAllocation);
        QFETCH(bool, gives);
        QFETCH(QStringList, releases);
        fake.outcome = outcome;
        fake.failingAllocation = failingAllocation;

        const std::optional<std::string> result = calls.protect("token");

        QCOMPARE(result, gives ? std::optional(Base64::encode("protected")) : std::nullopt);
        QStringList freed;
        for (const std::string &event : fake.events) {
            QVERIFY2(event.find("without LPTR") == std::string::npos && event != "unexpected arguments", event.c_str());
            if (event.starts_with("free "))
                freed.append(QString::fromStdString(event));
        }
        QCOMPARE(freed, releases);
    }

    void protectHandsTheSystemACopyOfTheBytes()
    {
        const std::string text = "令牌";
        QVERIFY(calls.protect(text));
        QCOMPARE(fake.seenInput, text);
        QVERIFY(fake.seenInputAddress != text.data());
        QCOMPARE(fake.events, (Events{"alloc buffer", "alloc input blob", "alloc output blob", "protect",
                                      "free output data", "free output blob", "free input blob", "free buffer"}));
    }

    void unprotectDecodesBase64AndChecksUtf8_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("systemResult");
        QTest::addColumn<bool>("callsSystem");
        QTest::addColumn<std::optional<std::string>>("expected");

        const QByteArray cipher = QByteArray::fromStdString(Base64::encode("cipher"));
        QTest::newRow("text") << cipher << QByteArray("令牌") << true << std::optional<std::string>("令牌");
        QTest::newRow("not UTF-8") << cipher << QByteArray("\xff\xfe") << true << std::optional<std::string>();
        QTest::newRow("not Base64") << QByteArray("cipher") << QByteArray("t") << false << std::optional<std::string>();
        QTest::newRow("empty") << QByteArray() << QByteArray("t") << false << std::optional<std::string>();
    }

    void unprotectDecodesBase64AndChecksUtf8()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, systemResult);
        QFETCH(bool, callsSystem);
        QFETCH(std::optional<std::string>, expected);
        fake.result = systemResult.toStdString();

        QCOMPARE(calls.unprotect(input.toStdString()), expected);
        QCOMPARE(fake.allocations > 0, callsSystem);
        if (callsSystem)
            QCOMPARE(fake.seenInput, std::string("cipher"));
        QVERIFY(fake.events.empty() || fake.events.back() == "free buffer");
    }

    // The plain text sits in our input buffer (protect) or in the system's output bytes
    // (unprotect); neither may go back to the heap readable, on any path.
    void dataBlocksAreWipedBeforeRelease_data()
    {
        QTest::addColumn<bool>("protect");
        QTest::addColumn<FakeSystem::Outcome>("outcome");
        QTest::addColumn<QByteArray>("systemResult");

        using O = FakeSystem::Outcome;
        QTest::newRow("protect") << true << O::Succeed << QByteArray("protected");
        QTest::newRow("protect fails leaving data") << true << O::FailLeavingData << QByteArray("protected");
        QTest::newRow("unprotect") << false << O::Succeed << QByteArray("令牌-token");
        QTest::newRow("unprotect gives no UTF-8") << false << O::Succeed << QByteArray("token\xff");
        QTest::newRow("unprotect fails leaving data") << false << O::FailLeavingData << QByteArray("令牌-token");
    }

    void dataBlocksAreWipedBeforeRelease()
    {
        QFETCH(bool, protect);
        QFETCH(FakeSystem::Outcome, outcome);
        QFETCH(QByteArray, systemResult);
        fake.outcome = outcome;
        fake.result = systemResult.toStdString();

        if (protect)
            calls.protect("令牌-token");
        else
            calls.unprotect(Base64::encode("cipher"));

        QVERIFY(std::find(fake.events.begin(), fake.events.end(), "free output data") != fake.events.end());
        QVERIFY(std::find(fake.events.begin(), fake.events.end(), "free buffer") != fake.events.end());
        QCOMPARE(fake.releasedUnwiped, QStringList());
    }

    void protectOfEmptyTextCallsNothing()
    {
        QCOMPARE(calls.protect(""), std::nullopt);
        QVERIFY(fake.events.empty());
    }
};

QTEST_GUILESS_MAIN(WindowsDpapiCallsTest)
#include "tst_windows_dpapi_calls.moc"
