// The console over a temporary demo site and registry store, with the real printer page
// loaded from its plug-in.
#include "clsregistry.h"
#include "common/consoleservices.h"
#include "consolelanguage.h"
#include "consoleoptions.h"
#include "consolewindow.h"
#include "fakehost.h"
#include "pagelibrary.h"
#include "printerdata.h"
#include "qm6printer.h"
#include "startup.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QHostAddress>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <cstring>

namespace {

constexpr char TipKey[] = "Software\\Quillmark 6\\admin\\printers";
constexpr char TipValue[] = "AddPrinter";

// The printer grid's view: a class of the plug-in's, known here by its name.
QAbstractItemView *pageTree(QWidget *window)
{
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>())
        if (view->inherits("FlexGridView"))
            return view;
    return nullptr;
}

// The window shown with its pages loaded and the printer page chosen.
bool showPrinterPage(ConsoleWindow &w)
{
    w.show();
    w.LoadPages();
    return w.SelectPage(0);
}

int dataRows(QAbstractItemView *tree)
{
    int n = 0;
    for (int r = 0; r < tree->model()->rowCount(); ++r)
        if (!tree->model()->index(r, 0).data().toString().isEmpty() || !tree->model()->index(r, 2).data().toString().isEmpty())
            ++n;
    return n;
}

// The addresses listening on a TCP port, from the kernel's socket tables: each line holds
// "sl local_address rem_address st ...", the address as 32-bit words in this machine's order.
QList<QHostAddress> listeningAddresses(quint16 port)
{
    QList<QHostAddress> found;
    for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile f(QString::fromLatin1(table));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        f.readLine();
        while (!f.atEnd()) {
            const QList<QByteArray> fields = f.readLine().simplified().split(' ');
            const QList<QByteArray> local = fields.value(1).split(':');
            if (fields.value(3) != "0A" || local.size() != 2 || local[1].toUShort(nullptr, 16) != port)   // 0A: listening
                continue;
            quint8 raw[16] = {};
            const qsizetype words = std::min<qsizetype>(local[0].size() / 8, 4);
            for (qsizetype w = 0; w < words; ++w) {
                const quint32 word = local[0].mid(8 * w, 8).toUInt(nullptr, 16);
                std::memcpy(raw + 4 * w, &word, sizeof word);
            }
            found << (words == 1 ? QHostAddress(qFromBigEndian<quint32>(raw)) : QHostAddress(raw));
        }
    }
    return found;
}

quint16 freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::Any, 0) ? probe.serverPort() : 0;
}

// The real console, started the way a user without a display starts it.
struct ConsoleRun {
    QProcess process;
    quint16 port = 0;
    QByteArray errors;

    ConsoleRun(const QString &platform, const QStringList &args, const QString &allowVnc)
    {
        port = freePort();
        const QString portText = QString::number(port);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QM6_ALLOW_VNC"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("QM6_VNC_PORT"), portText);
        if (!platform.isEmpty())
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString(platform).replace(QLatin1String("%1"), portText));
        if (!allowVnc.isEmpty())
            env.insert(QStringLiteral("QM6_ALLOW_VNC"), allowVnc);
        QStringList arguments;
        for (const QString &a : args)
            arguments << QString(a).replace(QLatin1String("%1"), portText);
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QM6_ADMIN_PATH), arguments);
    }
    ~ConsoleRun()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    bool said(const QByteArray &text)
    {
        errors += process.readAllStandardError();
        return errors.contains(text);
    }
};

} // namespace

class tst_Console : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        qputenv("QM6_REGISTRY_DIR", m_dir.filePath(QStringLiteral("registry")).toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
        QString error;
        QCOMPARE(RegisterPlugin(QStringLiteral(QM6_PLUGIN_PATH), false, &error), S_OK);
        // The default database is made with the demo site on first use.
        QVERIFY(QM6Connection::DefaultUrl().startsWith(QStringLiteral("sqlite:") + m_dir.path()));
        m_admin = OpenConsoleDatabase(QM6Connection::DefaultUrl(), QStringLiteral("admin"));
        QVERIFY(m_admin);
    }

    void init()
    {
        auto services = std::make_unique<FakeCommonServices>();
        m_services = services.get();
        SetCommonServices(std::move(services));
    }

    void cleanup() { SetCommonServices(nullptr); }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("error");
        QTest::addColumn<int>("language");
        QTest::newRow("nothing") << QStringList{} << "" << "" << false << 0;
        QTest::newRow("language") << QStringList{"--language", "1036"} << "" << "" << false << 1036;
        QTest::newRow("language that is no locale id") << QStringList{"--language=fr"} << "" << "" << true << 0;
        QTest::newRow("both") << QStringList{"--database", "sqlite:/tmp/a.db", "--user", "auditor"} << "sqlite:/tmp/a.db" << "auditor" << false << 0;
        QTest::newRow("with equals") << QStringList{"--user=auditor"} << "" << "auditor" << false << 0;
        QTest::newRow("missing value") << QStringList{"--database"} << "" << "" << true << 0;
        QTest::newRow("unknown option") << QStringList{"--colour"} << "" << "" << true << 0;
    }

    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, database);
        QFETCH(QString, user);
        QFETCH(bool, error);
        QFETCH(int, language);
        const ConsoleOptions o = ConsoleOptions::Parse(QStringList{QStringLiteral("qm6admin")} + args);
        QCOMPARE(o.database, database);
        QCOMPARE(o.user, user);
        QCOMPARE(!o.error.isEmpty(), error);
        if (!error)
            QCOMPARE(o.language, language);
    }

    void registeredPageIsListedAndShowsTheDemoPrinters()
    {
        ConsoleWindow w(m_admin);
        QVERIFY(showPrinterPage(w));
        QCOMPARE(w.PageCount(), 1);
        QListWidgetItem *item = w.NavigationBar()->item(0);
        QCOMPARE(item->text(), QStringLiteral("Printers"));
        QCOMPARE(item->icon().availableSizes().value(0), QSize(32, 32));
        QVERIFY(m_services->messages.isEmpty());
        QAbstractItemView *tree = pageTree(&w);
        QVERIFY(tree);
        QVERIFY(tree->isVisible());
        QVERIFY(dataRows(tree) >= 40);   // the demo has about 60 printers
        QVERIFY(w.CurrentPage()->Connection() == m_admin);
        QVERIFY(w.MenuEntry(QStringLiteral("QM6CF_ADVANCED_MERGE")));
        QVERIFY(w.MenuEntry(QStringLiteral("QM6PRINTER_ADDPRINTER")));
    }

    void statusSaysSiteUserAndReadOnly_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("says");   // after "Connected to SITE as "
        const QString me = QM6Connection::OperatingSystemUser();
        QTest::newRow("yourself") << QString() << me;
        QTest::newRow("narrowed to admin") << "admin" << me + ", with no more rights than admin";
        QTest::newRow("narrowed to auditor") << "auditor" << me + ", with no more rights than auditor (read-only)";
    }

    void statusSaysSiteUserAndReadOnly()
    {
        QFETCH(QString, user);
        QFETCH(QString, says);
        QM6ConnectionPtr conn = OpenConsoleDatabase(QM6Connection::DefaultUrl(), user);
        QVERIFY(conn);
        ConsoleWindow w(conn);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *label = w.statusBar()->findChild<QLabel *>(QStringLiteral("lblConnection"));
        QVERIFY(label);
        const QString text = QStringLiteral("Connected to %1 as %2").arg(QM6Connection::DefaultUrl(), says);
        QCOMPARE(label->text(), text);
        // A menu shows its entries' tips in the status bar; the label stays.
        QMenu *file = w.menuBar()->actions().first()->menu();
        file->popup(w.mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(file));
        QTest::mouseMove(file, file->actionGeometry(file->actions().first()).center());
        w.statusBar()->showMessage(QStringLiteral("a tip"));
        file->close();
        w.statusBar()->clearMessage();
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), text);
    }

    void toolbarFollowsThePage_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("canChange");
        QTest::newRow("admin") << "admin" << true;
        QTest::newRow("auditor") << "auditor" << false;
    }

    void toolbarFollowsThePage()
    {
        QFETCH(QString, user);
        QFETCH(bool, canChange);
        QM6ConnectionPtr conn = OpenConsoleDatabase(QM6Connection::DefaultUrl(), user);
        QVERIFY(conn);
        ConsoleWindow w(conn);
        QSignalSpy redraws(&w, &ConsoleWindow::ToolbarRedrawn);
        QVERIFY(showPrinterPage(w));
        QCOMPARE(redraws.count(), 1);   // one redraw for the page's run of settings
        QVERIFY(w.ToolbarRedraw());
        QCOMPARE(w.StandardActionButton(1)->isEnabled(), canChange);
        QVERIFY(w.StandardActionButton(2)->isEnabled());   // row 1 is current and selected
        QCOMPARE(w.StandardActionButton(4)->isEnabled(), canChange);
        QVERIFY(w.StandardActionButton(10)->isEnabled());
        QCOMPARE(w.MenuEntry(QStringLiteral("QM6PRINTER_ADDPRINTER"))->isEnabled(), canChange);
        QVERIFY(!w.MenuEntry(QStringLiteral("QM6CF_ADVANCED_MERGE"))->isEnabled());   // one row selected

        // Two selected printers enable the merge for a user who may change printers.
        QAbstractItemView *tree = pageTree(&w);
        tree->selectionModel()->select(tree->model()->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(w.MenuEntry(QStringLiteral("QM6CF_ADVANCED_MERGE"))->isEnabled(), canChange);

        // A long operation disables the whole console by name.
        QVERIFY(w.setProperty("Enabled", false) || !w.isEnabled());
        QVERIFY(!w.isEnabled());
        w.setProperty("Enabled", true);
        QVERIFY(w.isEnabled());
    }

    void refreshReloads()
    {
        ConsoleWindow w(m_admin);
        QVERIFY(showPrinterPage(w));
        QAbstractItemView *tree = pageTree(&w);
        const int before = dataRows(tree);
        QM6Printer p;
        p.SetName(QStringLiteral("Zz Added Elsewhere"));
        p.SetPort(QStringLiteral("LPT2:"));
        p.SetConnectionType(3);
        QVERIFY(!p.Save(m_admin));
        QCOMPARE(dataRows(tree), before);
        QSignalSpy redraws(&w, &ConsoleWindow::ToolbarRedrawn);
        w.StandardActionButton(10)->trigger();
        QCOMPARE(dataRows(tree), before + 1);
        QCOMPARE(redraws.count(), 1);
        QVERIFY(!p.Delete(m_admin));
    }

    void fontReachesTheGrid()
    {
        ConsoleWindow w(m_admin);
        QVERIFY(showPrinterPage(w));
        QWidget *grid = w.findChild<QWidget *>(QStringLiteral("grdPrinters"));
        QVERIFY(grid);
        const QStringList families = QFontDatabase::families(QFontDatabase::Latin);
        QVERIFY(!families.isEmpty());
        QString family = families.last();
        for (const QString &f : families)
            if (f != grid->font().family() && !QFontDatabase::isPrivateFamily(f))
                family = f;
        QFont chosen(family);
        chosen.setPointSizeF(15);
        w.ApplyConsoleFont(chosen);
        QCOMPARE(grid->font().family(), family);
        QCOMPARE(grid->font().pointSizeF(), 15.0);
        QCOMPARE(pageTree(&w)->font().family(), family);
    }

    void tipChoicePersistsAcrossRuns()
    {
        ConsoleCommonServices services;
        QVERIFY(!ConsoleCommonServices::TipSuppressed(QString::fromLatin1(TipKey), QString::fromLatin1(TipValue)));
        bool shown = false;
        QTimer::singleShot(0, this, [&shown] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            shown = true;
            box->checkBox()->setChecked(true);
            box->button(QMessageBox::Ok)->click();
        });
        qint32 result = -1;
        services.ShowTip(QStringLiteral("Printers appear as your users print."), QString::fromLatin1(TipKey),
                         QString::fromLatin1(TipValue), -1, QString(), 0, result);
        QVERIFY(shown);

        // Another run of the console reads the choice from the store.
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--tip-suppressed")});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("suppressed"));

        // And no box comes any more.
        shown = false;
        QTimer::singleShot(0, this, [&shown] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                shown = true;
                box->close();
            }
        });
        services.ShowTip(QStringLiteral("again"), QString::fromLatin1(TipKey), QString::fromLatin1(TipValue), -1, QString(), 0, result);
        QCoreApplication::processEvents();
        QVERIFY(!shown);
    }

    void badDatabaseIsReportedAndTheConsoleStaysUp_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("says");   // the likely cause, in words
        QTest::newRow("folder that does not exist") << "sqlite:/nonexistent-folder/quillmark/printers.db"
                                                    << "qm6data init sqlite:/nonexistent-folder/quillmark/printers.db";
        QTest::newRow("not a database") << "sqlite:" + QStringLiteral(QM6_PLUGIN_PATH) << "the file is not an SQLite database";
        QTest::newRow("server that is not there") << "postgresql://nobody@127.0.0.1:1/quillmark" << "no PostgreSQL server answers";
        QTest::newRow("password in the address") << "postgresql://nobody:s3cr3t@127.0.0.1:1/quillmark" << "no PostgreSQL server answers";
        QTest::newRow("unknown kind") << "mysql://root@localhost/printers" << "neither sqlite:PATH nor postgresql://";
    }

    void badDatabaseIsReportedAndTheConsoleStaysUp()
    {
        QFETCH(QString, url);
        QFETCH(QString, says);
        QStringList errors;
        QM6Error::SetDisplayHandler([&errors](const QM6Error &e) { errors << e.Description(); });
        const QM6ConnectionPtr conn = OpenConsoleDatabase(url, QStringLiteral("admin"));
        QM6Error::SetDisplayHandler(nullptr);
        QVERIFY(!conn);
        QVERIFY(m_services->messages.isEmpty());   // an error, shown as errors are
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().contains(QM6Connection::DisplayUrl(url)));
        QVERIFY(!errors.first().contains(QStringLiteral("s3cr3t")));
        QVERIFY(!errors.first().contains(u'\t'));
        QVERIFY2(errors.first().contains(says), qPrintable(errors.first()));
        ConsoleWindow w(conn);
        QVERIFY(showPrinterPage(w));
        QCOMPARE(dataRows(pageTree(&w)), 0);
        QVERIFY(w.StandardActionButton(10));
    }

    void refreshWithoutADatabaseOpensItAgain()
    {
        // The database could not be opened at start (its server was down, say); it is back now.
        bool back = false;
        int tries = 0;
        ConsoleWindow w(nullptr);
        w.SetReopen([&] {
            ++tries;
            return back ? m_admin : nullptr;
        });
        QVERIFY(showPrinterPage(w));
        QAbstractItemView *tree = pageTree(&w);
        QCOMPARE(dataRows(tree), 0);
        QVERIFY(w.StandardActionButton(10)->isEnabled());
        w.StandardActionButton(10)->trigger();
        QCOMPARE(tries, 1);
        QCOMPARE(dataRows(tree), 0);
        back = true;
        w.StandardActionButton(10)->trigger();
        QCOMPARE(tries, 2);
        QVERIFY(dataRows(tree) > 0);
        QVERIFY(w.findChild<QLabel *>(QStringLiteral("lblConnection"))->text().startsWith(QStringLiteral("Connected to ")));
        // With a connection, Refresh is the page's own again.
        w.StandardActionButton(10)->trigger();
        QCOMPARE(tries, 2);
    }

    void theWholeConsoleSpeaksTheUsersLanguage()
    {
        // The user chose French (qm6admin --language 1036 keeps it so), on an English desktop.
        QString error;
        QVERIFY2(StoreConsoleLanguage(1036, &error), qPrintable(error));
        const auto restore = qScopeGuard([] {
            clsRegistry reg;
            reg.SetClassKey(HKEY_CURRENT_USER_ROOT);
            reg.SetSectionKey(QStringLiteral("Software\\Quillmark 6"));
            reg.SetValueKey(QStringLiteral("LocaleId"));
            reg.DeleteValue();
            ApplyConsoleLanguage();
        });
        QCOMPARE(ApplyConsoleLanguage(), 1036);

        ConsoleWindow w(m_admin);
        QVERIFY(showPrinterPage(w));
        QStringList menus;
        for (QAction *a : w.menuBar()->actions())
            menus << a->text();
        QVERIFY2(menus.contains(QStringLiteral("&Fichier")) && menus.contains(QStringLiteral("&Affichage")), qPrintable(menus.join(u',')));
        QCOMPARE(w.StandardActionButton(10)->text().remove(u'&'), QStringLiteral("Actualiser"));
        QVERIFY(w.findChild<QLabel *>(QStringLiteral("lblConnection"))->text().startsWith(QStringLiteral("Connecté à ")));
        // The page in French, with the connection types from the database in French.
        auto *types = w.findChild<QComboBox *>(QStringLiteral("cmbPrinterTypes"));
        QVERIFY(types);
        QCOMPARE(types->itemText(1), QStringLiteral("Partage réseau"));
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("lblTypeCaption"))->text(), QStringLiteral("Type :"));
        // The data component's refusals too.
        QM6ConnectionPtr none;
        const QM6ErrorPtr e = QM6Connection::Open(QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("mistyped.db")), QString(), &none);
        QVERIFY(e);
        QVERIFY2(e->Description().startsWith(QStringLiteral("Il n'y a pas de site Quillmark")), qPrintable(e->Description()));
    }

    void brokenPluginIsSkipped_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("says");   // besides the page's ProgID
        QTest::newRow("library gone") << "/nonexistent/libGonePage.so" << "/nonexistent/libGonePage.so";
        QTest::newRow("factory succeeds without a page") << QStringLiteral(QM6_NULL_PAGE_PATH) << "could not create its page";
    }

    void brokenPluginIsSkipped()
    {
        QFETCH(QString, library);
        QFETCH(QString, says);
        const QString key = QStringLiteral("Software\\Classes\\CLSID\\{0BADF00D-0000-4000-8000-000000000001}");
        clsRegistry reg;
        reg.SetClassKey(QM6_REGISTRATION_ROOT);
        reg.SetValueType(1);
        const auto unregister = qScopeGuard([&reg, key] {
            reg.SetSectionKey(key);
            reg.DeleteKey();
        });
        reg.SetSectionKey(key + QStringLiteral("\\InprocServer32"));
        QVERIFY(reg.SetCreateValue(QString(), library, false));
        reg.SetSectionKey(key + QStringLiteral("\\ProgID"));
        QVERIFY(reg.SetCreateValue(QString(), QStringLiteral("Broken.Page"), false));
        reg.SetSectionKey(key + QStringLiteral("\\Implemented Categories\\") + GuidToString(CATID_QM6AdminPage));
        QVERIFY(reg.CreateKey(false));

        ConsoleWindow w(m_admin);
        w.LoadPages();
        QCOMPARE(w.PageCount(), 1);
        QCOMPARE(m_services->messages.size(), 1);
        QVERIFY(m_services->messages.first().contains(QStringLiteral("Broken.Page")));
        QVERIFY2(m_services->messages.first().contains(says), qPrintable(m_services->messages.first()));
        w.show();
        QVERIFY(w.SelectPage(0));   // the page that did load works
    }

    void closingReleasesThePages()
    {
        ConsoleWindow w(m_admin);
        QVERIFY(showPrinterPage(w));
        QPointer<QWidget> page = w.findChild<QWidget *>(QStringLiteral("ctlFleet"));
        QVERIFY(page);
        QVERIFY(w.close());
        QCOMPARE(w.PageCount(), 0);
        QVERIFY(!page);
    }

    void vncListensOnLoopbackOnly_data()
    {
        QTest::addColumn<QString>("platform");   // QT_QPA_PLATFORM; %1 is the port
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("allowVnc");    // QM6_ALLOW_VNC
        QTest::newRow("environment") << "vnc:size=640x480:port=%1" << QStringList{"--vnc"} << "";
        QTest::newRow("environment, upper case") << "VNC:size=640x480:port=%1" << QStringList{"--vnc"} << "";
        QTest::newRow("command line, upper case") << "" << QStringList{"-platform", "VNC:port=%1"} << "1";
        QTest::newRow("command line over environment") << "offscreen" << QStringList{"-platform", "vnc:port=%1", "--vnc"} << "";
        QTest::newRow("fallback after xcb") << "xcb;vnc:port=%1" << QStringList{} << "1";
        QTest::newRow("fallback after xcb, upper case") << "xcb;VNC:port=%1" << QStringList{"--vnc"} << "";
        QTest::newRow("no display, nothing asked") << "" << QStringList{"--vnc"} << "";
    }

    void vncListensOnLoopbackOnly()
    {
        QFETCH(QString, platform);
        QFETCH(QStringList, args);
        QFETCH(QString, allowVnc);
        ConsoleRun run(platform, args, allowVnc);
        QVERIFY(run.port != 0);
        QVERIFY(run.process.waitForStarted());
        // The warning comes once the socket is where it stays; the socket is checked in any case.
        const QByteArray where = "127.0.0.1:" + QByteArray::number(run.port);
        const bool told = QTest::qWaitFor([&] { return run.said(where) || run.process.state() == QProcess::NotRunning; }, 20000);
        const QList<QHostAddress> listening = listeningAddresses(run.port);
        QVERIFY2(!listening.isEmpty(), run.errors.constData());
        for (const QHostAddress &a : listening)
            QVERIFY2(a.isLoopback(), qPrintable(a.toString()));
        QVERIFY2(told && run.said(where) && run.said("Any local account"), run.errors.constData());
    }

    void vncWithoutConsentIsRefused_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("allowVnc");
        QTest::newRow("environment") << "vnc:port=%1" << QStringList{} << "";
        QTest::newRow("command line, upper case") << "" << QStringList{"-platform", "VNC:port=%1"} << "";
        QTest::newRow("fallback after xcb, consent withheld") << "xcb;vnc:port=%1" << QStringList{} << "0";
        QTest::newRow("no display, nothing asked") << "" << QStringList{} << "";
    }

    void vncWithoutConsentIsRefused()
    {
        QFETCH(QString, platform);
        QFETCH(QStringList, args);
        QFETCH(QString, allowVnc);
        ConsoleRun run(platform, args, allowVnc);
        QVERIFY(run.process.waitForFinished(20000));
        QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.process.exitCode(), 3);
        for (const char *advice : {"xvfb-run -a ./scripts/run.sh", "ssh -X", "--vnc", "QM6_ALLOW_VNC=1"})
            QVERIFY2(run.said(advice), run.errors.constData());
        QVERIFY2(!run.said("QVncServer created"), run.errors.constData());   // Qt's word that its server listened
    }

private:
    QTemporaryDir m_dir;
    FakeCommonServices *m_services = nullptr;
    QM6ConnectionPtr m_admin;
};

int main(int argc, char **argv)
{
    // A second run of the console, asked by the tip test what the store holds.
    if (argc == 2 && std::strcmp(argv[1], "--tip-suppressed") == 0) {
        QCoreApplication app(argc, argv);
        std::puts(ConsoleCommonServices::TipSuppressed(QString::fromLatin1(TipKey), QString::fromLatin1(TipValue)) ? "suppressed"
                                                                                                                   : "shown");
        return 0;
    }
    QApplication app(argc, argv);
    tst_Console t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_console.moc"
