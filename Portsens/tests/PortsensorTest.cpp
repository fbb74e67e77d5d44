#include "BusConnection.h"
#include "support/HangGuard.h"
#include "support/PrivateBus.h"
#include "support/StallingBus.h"
#include "support/StandInService.h"

#include <Portsens/Portsensor.h>

#include <QElapsedTimer>
#include <QJsonObject>
#include <QLocalServer>

#include <gtest/gtest.h>

namespace {

using portsens::BusConnection;

// Handed to HangGuard, which ends the whole test process. It must stay above the longest time a
// test accepts, or a late return would kill the run instead of failing one expectation.
constexpr int kHangLimitMs = 20000;

// Every test has a bus of its own, which the library is pointed at.
class PortsensorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs without a
        // bus.
        ASSERT_TRUE(bus.isReady()) << bus.diagnostics().toStdString();
        qputenv("PORTSENS_BUS_ADDRESS", bus.address().toUtf8());
    }
    // Also clears an address that a test put in place of the fixture's, so the next test in this
    // process does not inherit it.
    void TearDown() override { qunsetenv("PORTSENS_BUS_ADDRESS"); }

    void startService(const QString& answer, const QJsonArray& objects = {}) {
        service = std::make_unique<StandInService>(bus.address(), answer, objects);
        // A fatal assertion leaves only this helper: the test is marked as failed, but its body
        // goes on.
        ASSERT_TRUE(service->isReady()) << service->diagnostics().toStdString();
    }

    // Every failure leaves the caller's list empty, whatever it held before.
    static void expectNoModems(qint64 withinMs = BusConnection::kCallTimeoutMs) {
        QStringList names{QStringLiteral("left over")};
        QElapsedTimer clock;
        clock.start();
        {
            // The guard covers just the call. Its destructor at the end of this block stands the
            // watch down before the checks below.
            const HangGuard guard("GetAvailableModemNames", kHangLimitMs);
            EXPECT_FALSE(Portsensor().GetAvailableModemNames(names));
        }
        EXPECT_LT(clock.elapsed(), withinMs);
        EXPECT_TRUE(names.isEmpty()) << names.join(QLatin1Char('|')).toStdString();
    }

    PrivateBus bus;
    std::unique_ptr<StandInService> service;
};

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and the like.
struct ListingCase {
    const char* name;
    QJsonArray objects;
    bool result;
    QStringList names;
};

// googletest finds this by argument lookup; otherwise it would print the bytes of the struct in
// its messages.
void PrintTo(const ListingCase& listing, std::ostream* out) {
    *out << listing.name;
}

class ListingTest : public PortsensorTest, public ::testing::WithParamInterface<ListingCase> {};

TEST_P(ListingTest, NamesEveryModemInTheServiceOrder) {
    startService(QStringLiteral("listing"), GetParam().objects);
    // The old entry shows that a successful call replaces the list rather than appending to it.
    QStringList names{QStringLiteral("left over")};
    EXPECT_EQ(Portsensor().GetAvailableModemNames(names), GetParam().result);
    EXPECT_EQ(names, GetParam().names);
}

// An object without the Modem interface. It must add no name, and on its own it must leave the
// result false.
const QJsonObject kSim = StandInService::object(
    QStringLiteral("/org/freedesktop/ModemManager1/SIM/0"),
    QStringLiteral("org.freedesktop.ModemManager1.Sim"), {{"Imsi", "234150000000000"}});

// Properties as the service sends them: lists, nested maps, numbers, flags.
const QJsonObject kModemWithEveryShape = StandInService::object(
    QStringLiteral("/org/freedesktop/ModemManager1/Modem/4"),
    QStringLiteral("org.freedesktop.ModemManager1.Modem"),
    {{"Bands", QJsonArray{QJsonArray{1, 2}, QJsonArray{}, 3}},
     {"CurrentModes", QJsonObject{{"allowed", 14}, {"preferred", QJsonObject{}}}},
     {"Drivers", QJsonArray{"qmi_wwan", "option"}},
     {"Manufacturer", "Sierra Wireless"},
     {"Model", "EM7455"},
     {"Ports", QJsonArray{QJsonArray{"cdc-wdm0", 6}}},
     {"SignalQuality", QJsonArray{72.5, false}}});

// The expected name is manufacturer and model joined by a space, the one that is set when the
// other is empty, or the device identifier when both are. In ThreeModems the listed order is 7, 2,
// 10, while paths sorted as text would run 10, 2, 7 and put "Huawei" first.
INSTANTIATE_TEST_SUITE_P(
    Listings, ListingTest,
    ::testing::Values(
        ListingCase{"NoObjects", {}, false, {}},
        ListingCase{"NoModemAmongTheObjects", {kSim}, false, {}},
        ListingCase{"OneModem",
                    {StandInService::modem(0, "Quectel", "EC25", "0a1b2c")},
                    true,
                    {"Quectel EC25"}},
        // Paths that sort otherwise than they are listed, and a SIM among the modems.
        ListingCase{"ThreeModems",
                    {StandInService::modem(7, "Sierra Wireless", "MC7455", "77aa"), kSim,
                     StandInService::modem(2, "", "", "2c3d4e5f"),
                     StandInService::modem(10, "Huawei", "", "10bb")},
                    true,
                    {"Sierra Wireless MC7455", "2c3d4e5f", "Huawei"}},
        // Still counted, as a device whose name cannot be read.
        ListingCase{
            "ModemWithoutReadableName",
            {StandInService::object(QStringLiteral("/org/freedesktop/ModemManager1/Modem/0"),
                                    QStringLiteral("org.freedesktop.ModemManager1.Modem"),
                                    {{"Manufacturer", 5}, {"Model", true}})},
            true,
            {""}},
        // Values of other types before and after the names.
        ListingCase{"ModemWithPropertiesOfEveryShape",
                    {kModemWithEveryShape, StandInService::modem(5, "Quectel", "EC25", "5e")},
                    true,
                    {"Sierra Wireless EM7455", "Quectel EC25"}}),
    [](const ::testing::TestParamInfo<ListingCase>& info) { return info.param.name; });

TEST_F(PortsensorTest, ServiceAbsent) {
    // The default limit is the call time-out itself, so the failure has to be reported without
    // waiting it out.
    expectNoModems();
}

TEST_F(PortsensorTest, BusAbsent) {
    qputenv("PORTSENS_BUS_ADDRESS", bus.absentAddress().toUtf8());
    expectNoModems();
}

// A socket that takes connections and never says a word.
TEST_F(PortsensorTest, BusThatNeverAnswersIsGivenUpOnAfterTheTimeOut) {
    QLocalServer hungBus;
    // Keeps what follows the first equals sign: "unix:path=/tmp/x/absent" gives "/tmp/x/absent".
    const QString path = bus.absentAddress().section(QLatin1Char('='), 1);
    // Nothing here reads from connections, but the kernel completes them from the listen queue, so
    // a client connects and then waits.
    ASSERT_TRUE(hungBus.listen(path)) << hungBus.errorString().toStdString();
    qputenv("PORTSENS_BUS_ADDRESS", QStringLiteral("unix:path=%1,guid=0").arg(path).toUtf8());
    // The call may use up its whole time-out here; the extra 2000 ms leave room for a slow
    // machine.
    expectNoModems(BusConnection::kCallTimeoutMs + 2000);
}

class StallingBusTest : public PortsensorTest, public ::testing::WithParamInterface<const char*> {};

// The bus answers at first and then stops: the limit holds for every step of the exchange.
TEST_P(StallingBusTest, IsGivenUpOnAfterTheTimeOut) {
    StallingBus stallingBus(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(stallingBus.isReady()) << stallingBus.diagnostics().toStdString();
    // Replaces the address of the fixture's own bus, which still runs but is not used.
    qputenv("PORTSENS_BUS_ADDRESS", stallingBus.address().toUtf8());
    expectNoModems(BusConnection::kCallTimeoutMs + 2000);
}

// Each word serves both as the argument of the stalling bus program and as the suffix of the
// test's name.
INSTANTIATE_TEST_SUITE_P(Stalls, StallingBusTest, ::testing::Values("login", "hello", "listing"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

TEST_F(PortsensorTest, ReplyThatIsNotAListing) {
    startService(QStringLiteral("text"));
    expectNoModems();
}

TEST_F(PortsensorTest, ServiceThatNeverAnswersIsGivenUpOnAfterTheTimeOut) {
    startService(QStringLiteral("nothing"));
    QElapsedTimer clock;
    clock.start();
    expectNoModems(BusConnection::kCallTimeoutMs + 2000);
    // Timers may fire a little early; only an answer comes back this soon.
    EXPECT_GE(clock.elapsed(), BusConnection::kCallTimeoutMs / 2) << "the stand-in answered";
}

TEST_F(PortsensorTest, CallableByNameAsHostBridgesDo) {
    startService(QStringLiteral("listing"), {StandInService::modem(0, "Quectel", "EC25", "")});
    Portsensor sensor;
    bool result = false;
    QStringList names;
    // Lookup by name works only while the method is known to the meta-object system, and the
    // argument type must match as written, reference included. Sensor and caller share a thread,
    // so the call is direct and can fill both result and names.
    ASSERT_TRUE(QMetaObject::invokeMethod(&sensor, "GetAvailableModemNames",
                                          Q_RETURN_ARG(bool, result), Q_ARG(QStringList&, names)));
    EXPECT_TRUE(result);
    EXPECT_EQ(names, QStringList{"Quectel EC25"});
}

} // namespace
