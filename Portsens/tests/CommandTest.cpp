#include "BusConnection.h"
#include "support/PrivateBus.h"
#include "support/StallingBus.h"
#include "support/StandInService.h"

#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using portsens::BusConnection;

constexpr int kHangLimitMs = 20000;

struct CommandRun {
    int exitCode = -1;
    QByteArray output;
    qint64 ms = 0;
};

// The command as a host's script runs it: on the system bus, which here is the given address.
CommandRun runCommand(const QString& systemBusAddress) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("PORTSENS_BUS_ADDRESS"));
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), systemBusAddress);
    QProcess command;
    command.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    command.start(QStringLiteral(PORTSENS_COMMAND), QStringList());
    CommandRun run;
    if (!command.waitForFinished(kHangLimitMs)) {
        ADD_FAILURE() << "portsens did not end";
        return run;
    }
    run.ms = clock.elapsed();
    run.exitCode = command.exitStatus() == QProcess::NormalExit ? command.exitCode() : -1;
    run.output = command.readAllStandardOutput();
    return run;
}

class CommandTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bus.isReady()) << bus.diagnostics().toStdString(); }

    PrivateBus bus;
};

TEST_F(CommandTest, PrintsOneNameALineFromTheSystemBus) {
    StandInService service(bus.address(), QStringLiteral("listing"),
                           {StandInService::modem(3, "Quectel", "EC25", "3a"),
                            StandInService::modem(1, "", "", "1b2c"),
                            StandInService::modem(2, "Telit", "LE910", "2d")});
    ASSERT_TRUE(service.isReady()) << service.diagnostics().toStdString();
    const CommandRun run = runCommand(bus.address());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "Quectel EC25\n1b2c\nTelit LE910\n");
}

// A machine without the modem service: with no bus at all, or a bus where nobody serves it.
TEST_F(CommandTest, WithoutModemServicePrintsNothingAndExitsOneQuickly) {
    for (const QString& address : {bus.absentAddress(), bus.address()}) {
        SCOPED_TRACE(address.toStdString());
        const CommandRun run = runCommand(address);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.output, QByteArray());
        EXPECT_LT(run.ms, BusConnection::kCallTimeoutMs);
    }
}

// A bus that stops answering at some step, or a service that never answers: the command
// gives up as the library does, and ends normally.
TEST_F(CommandTest, OnAStalledExchangePrintsNothingAndExitsOneAfterTheTimeOut) {
    const auto expectGivenUp = [](const QString& address) {
        const CommandRun run = runCommand(address);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.output, QByteArray());
        EXPECT_LT(run.ms, BusConnection::kCallTimeoutMs + 2000);
    };
    for (const char* stall : {"login", "hello", "listing"}) {
        SCOPED_TRACE(stall);
        StallingBus stallingBus(QString::fromLatin1(stall));
        ASSERT_TRUE(stallingBus.isReady()) << stallingBus.diagnostics().toStdString();
        expectGivenUp(stallingBus.address());
    }
    StandInService service(bus.address(), QStringLiteral("nothing"));
    ASSERT_TRUE(service.isReady()) << service.diagnostics().toStdString();
    expectGivenUp(bus.address());
}

} // namespace
