// Who reaches a site and how: users who may only read, the site's files and their modes, a
// file replaced under a connection, passwords in addresses, and what qm6data does to a site;
// against SQLite and (QM6_TEST_BACKEND=pg) PostgreSQL.
#include "printerdata.h"
#include "qm6printer.h"
#include "qm6siteusers.h"
#include "sitefixture.h"
#include "unixusers.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <cstdio>

using namespace SiteFixture;
using namespace unixusers;

namespace {
const QString kUnprivileged = QString::fromLatin1(kOtherUser);

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class tst_SiteAccess : public QObject, SiteFixture::Suite {
    Q_OBJECT

    QString sitePath() const { return m_url.mid(7); }

    // The test's own PostgreSQL address with another login role.
    QString urlAs(const QString &role) const
    {
        QString url = m_url;
        return url.replace(QRegularExpression(QStringLiteral("^postgresql://[^@]*@")), QStringLiteral("postgresql://%1@").arg(role));
    }

    void ensureRole(const QString &role, const QString &tableRights)
    {
        QVERIFY(exec(c, QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '%1') THEN"
                                       " CREATE ROLE %1 LOGIN; END IF; END $$").arg(role)));
        QVERIFY(exec(c, QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(role)));
        QVERIFY(exec(c, QStringLiteral("GRANT %2 ON ALL TABLES IN SCHEMA public TO %1").arg(role, tableRights)));
    }

    // A folder every local user may enter, for sites that an ordinary user opens.
    QString openFolder(QTemporaryDir &dir, bool writable)
    {
        [&] { QVERIFY(dir.isValid()); }();
        ::chmod(QFile::encodeName(dir.path()).constData(), writable ? 01777 : 0755);
        return dir.path();
    }

    QStringList siteUsers(const QString &url)
    {
        QByteArray out;
        if (run(QStringLiteral(QM6DATA_PATH), {"users", url}, &out) != 0)
            return {};
        return QString::fromLocal8Bit(out).split(u'\n', Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase()
    {
        QM6_SKIP_WITHOUT_SERVER();
        QVERIFY(m_dir.isValid());
    }
    void init() { nextSite(); }

    void cleanup() { c.reset(); }

    void aUserWhoMayOnlyReadSeesTheSiteReadOnly()
    {
        QTemporaryDir shared(QDir::tempPath() + QStringLiteral("/qm6-shared-XXXXXX"));
        QString url = m_url;
        QStringList runAs;
        if (m_pg) {
            ensureRole(QStringLiteral("qm6reader"), QStringLiteral("SELECT"));
            url = urlAs(QStringLiteral("qm6reader"));
            QVERIFY_OK(QM6SiteUsers::Grant(c.get(), QStringLiteral("qm6reader"), {}));
        } else {
            if (geteuid() != 0)
                QSKIP("file modes hold only for users other than root: run as root to test them");
            QVERIFY(ensureOtherUser());
            url = QStringLiteral("sqlite:") + openFolder(shared, false) + QStringLiteral("/site.db");
            c.reset();
            QVERIFY_OK(QM6Connection::CreateSite(url, &c));
            QVERIFY_OK(QM6SiteUsers::Grant(c.get(), kUnprivileged, {}));   // only the file's mode stands in the way
            runAs = QStringList{"runuser", "-u", kUnprivileged, "--"};
        }
        QM6Printer p;
        p.SetName(QStringLiteral("Shared printer"));
        QVERIFY_OK(p.Save(c));
        if (!m_pg) {
            c.reset();   // the last connection has gone: SQLite would delete -wal and -shm unless told not to
            for (const char *suffix : {"", "-wal", "-shm"})
                ::chmod(QFile::encodeName(url.mid(7) + QLatin1String(suffix)).constData(), 0644);
        }
        const QStringList look = (runAs.isEmpty() ? QStringList{QStringLiteral(QM6_WORKER_PATH)}
                                                  : asAnotherUser(runAs, QStringLiteral(QM6_WORKER_PATH)))
                                 + QStringList{"look", url, "", "-", "-"};
        QProcess worker;
        worker.start(look.first(), look.mid(1));
        QVERIFY(ended(worker));
        const QString out = QString::fromLocal8Bit(worker.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(worker.readAllStandardError());
        QVERIFY2(out.contains(QStringLiteral("printers 1")), qPrintable(out + err));   // it opens and lists
        const QString why = m_pg ? QStringLiteral("may only read") : QStringLiteral("read-only");
        QVERIFY2(out.contains(QStringLiteral("change: ")) && out.section(QStringLiteral("change: "), 1).contains(why), qPrintable(out));
        QCOMPARE(worker.exitCode(), 1);   // and its save is refused, naming why
        QVERIFY2(err.contains(why) && err.contains(QStringLiteral("Nothing was changed")), qPrintable(err));
    }

    void openingNeverWaitsForAWriter()
    {
        QProcess holder;
        holder.start(QStringLiteral(QM6_WORKER_PATH), {"hold", m_url, "", "0", "-"});
        QVERIFY(waitForLine(holder, "held"));
        // A wait would end after the busy timeout with "database is locked".
        QM6ConnectionPtr other;
        QVERIFY_OK(QM6Connection::Open(m_url, QString(), &other));
        QM6RecordsetPtr rs;
        QVERIFY_OK(PrinterData::Instance().GetPrinters(other, &rs, true));
        QCOMPARE(rs->RecordCount(), 0);   // the held change is not there yet
        holder.write("go\n");
        QVERIFY(ended(holder));
        QCOMPARE(holder.exitCode(), 0);
        QVERIFY_OK(PrinterData::Instance().GetPrinters(other, &rs, true));
        QCOMPARE(rs->RecordCount(), 1);
    }

    void checkOnlyLooksAndReportsEveryBrokenRule_data()
    {
        QTest::addColumn<bool>("isSite");
        QTest::addColumn<QStringList>("says");
        QTest::newRow("not a site") << false << QStringList{"is not a Quillmark site"};
        QTest::newRow("damaged site")
            << true << QStringList{"FAILED: every merged printer's owner is a live (not deleted) printer (its query failed",
                                   "FAILED: every job seen on a merged printer's key counts for that merged printer's owner (its query failed",
                                   "FAILED: every job counts for an existing printer, live or deleted (1 rows break it)",
                                   "ok: no page total is negative", "printers: 1", "CHECKS FAILED"};
    }

    void checkOnlyLooksAndReportsEveryBrokenRule()
    {
        QFETCH(bool, isSite);
        QFETCH(QStringList, says);
        if (isSite) {
            QM6Printer p;
            p.SetName(QStringLiteral("Left"));
            p.SetConnectionType(3);
            QVERIFY_OK(p.Save(c));
            QVERIFY(exec(c, QStringLiteral("INSERT INTO print_jobs (seen_on_key, printer_id, pages, printed_on) VALUES ('k', 99999, 1, 1)")));
            QVERIFY(exec(c, QStringLiteral("DROP TABLE merged_printers")));
        } else if (m_pg) {
            c.reset();
            dropSchema(m_url);
        } else {
            c.reset();
            QFile::remove(sitePath());
            QVERIFY(makeForeignFile(sitePath()));
        }
        auto fingerprint = [&] {
            if (m_pg)
                return tableCensus(m_url).toUtf8();
            return fileHash(sitePath()) + fileHash(sitePath() + QStringLiteral("-wal"));
        };
        const QByteArray before = fingerprint();
        QByteArray out, err;
        QCOMPARE(run(QStringLiteral(QM6DATA_PATH), {"check", m_url}, &out, &err), 1);
        const QString said = QString::fromLocal8Bit(out + err);
        for (const QString &piece : says)
            QVERIFY2(said.contains(piece), qPrintable(said));
        QCOMPARE(fingerprint(), before);   // not a table added, not a byte changed
    }

    void aFileReplacedUnderTheConnectionIsRefused()
    {
        if (m_pg)
            QSKIP("a PostgreSQL site is no file");
        QM6Printer mine;
        mine.SetName(QStringLiteral("Mine"));
        QVERIFY_OK(mine.Save(c));
        const QString theirs = m_dir.filePath(QStringLiteral("theirs%1.db").arg(m_caseNo));
        {
            QM6ConnectionPtr other;
            QVERIFY_OK(QM6Connection::CreateSite(QStringLiteral("sqlite:") + theirs, &other));
            QM6Printer p;
            p.SetName(QStringLiteral("Theirs"));
            QVERIFY_OK(p.Save(other));
        }
        // Our committed change in the database file itself, so that the -wal file left at the
        // address holds nothing that a later connection would lay over the new file.
        QVERIFY(exec(c, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
        QCOMPARE(::rename(QFile::encodeName(theirs).constData(), QFile::encodeName(sitePath()).constData()), 0);   // mv theirs.db site.db

        mine.SetLocation(QStringLiteral("After the move"));
        QM6ErrorPtr e = mine.Save(c);
        QVERIFY(e);
        QVERIFY2(e->Description().contains(QStringLiteral("replaced")), qPrintable(e->Description()));
        QM6RecordsetPtr rs;
        QVERIFY(PrinterData::Instance().GetPrinters(c, &rs, true));
        QVERIFY(c->CheckPermission(129));
        // The file now at the address is untouched, and a new connection works on it.
        QM6ConnectionPtr fresh;
        QVERIFY_OK(QM6Connection::Open(m_url, QString(), &fresh));
        QVERIFY_OK(PrinterData::Instance().GetPrinters(fresh, &rs, true));
        QCOMPARE(rs->RecordCount(), 1);
        QCOMPARE(rs->Fields(QStringLiteral("Name")).toString(), QStringLiteral("Theirs"));
    }

    void passwordsNeverShow_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no server") << "postgresql://qm6:s3cr3t@127.0.0.1:1/quillmark" << "postgresql://qm6@127.0.0.1:1/quillmark";
        QTest::newRow("malformed port") << "postgresql://qm6:s3cr3t@db.example:70000/quillmark" << "postgresql://qm6@db.example:70000/quillmark";
        QTest::newRow("unescaped / and @ in it") << "postgres://qm6:s3cr3t/@x@127.0.0.1:1/quillmark" << "postgres://qm6@127.0.0.1:1/quillmark";
        QTest::newRow("as a query item") << "postgresql://qm6@127.0.0.1:1/quillmark?password=s3cr3t&sslmode=disable"
                                         << "postgresql://qm6@127.0.0.1:1/quillmark?sslmode=disable";
        QTest::newRow("a kind of server not known") << "mysql://root:s3cr3t@localhost/printers" << "mysql://root@localhost/printers";
        QTest::newRow("socket folder") << "postgresql://qm6:s3cr3t@/quillmark?host=/nonexistent" << "postgresql://qm6@/quillmark?host=/nonexistent";
    }

    void passwordsNeverShow()
    {
        QFETCH(QString, url);
        QFETCH(QString, shown);
        QCOMPARE(QM6Connection::DisplayUrl(url), shown);
        QM6ConnectionPtr other;
        const QM6ErrorPtr e = QM6Connection::Open(url, QString(), &other);
        QVERIFY(e);
        QVERIFY2(!e->Description().contains(QStringLiteral("s3cr3t")), qPrintable(e->Description()));
        QByteArray out, err;
        QVERIFY(run(QStringLiteral(QM6DATA_PATH), {"check", url}, &out, &err) != 0);
        QVERIFY2(!(out + err).contains("s3cr3t"), (out + err).constData());
        if (m_pg) {   // the test server trusts its users: a password given is ignored, not shown
            const QString withPassword = m_url.replace(QStringLiteral("postgresql://postgres@"), QStringLiteral("postgresql://postgres:s3cr3t@"));
            QVERIFY_OK(QM6Connection::Open(withPassword, QString(), &other));
            QVERIFY2(!other->Url().contains(QStringLiteral("s3cr3t")), qPrintable(other->Url()));
        }
    }

    void generateRefusesImpossibleAliasCounts_data()
    {
        QTest::addColumn<QString>("aliases");
        QTest::addColumn<int>("written");   // printers and merged printers; -1: refused
        for (const char *bad : {"inf", "-inf", "nan", "1e300", "-1", "100.5", "many"})
            QTest::newRow(bad) << QString::fromLatin1(bad) << -1;
        QTest::newRow("100") << QStringLiteral("100") << 2 + 200;
        QTest::newRow("0.5") << QStringLiteral("0.5") << 2 + 1;
    }

    void generateRefusesImpossibleAliasCounts()
    {
        QFETCH(QString, aliases);
        QFETCH(int, written);
        QByteArray out, err;
        const int rc = run(QStringLiteral(QM6DATA_PATH), {"generate", m_url, "--printers", "2", "--aliases-per-printer", aliases}, &out, &err);
        QCOMPARE(rc, written < 0 ? 2 : 0);
        if (written < 0)
            QVERIFY2(err.contains("--aliases-per-printer must be a number from 0 to 100"), err.constData());
        QCOMPARE(scalar(c, QStringLiteral("SELECT (SELECT COUNT(*) FROM printers) + (SELECT COUNT(*) FROM merged_printers)")),
                 qint64(qMax(written, 0)));
    }

    void newSiteFilesAreForTheirOwnerOnly_data()
    {
        QTest::addColumn<bool>("groupReadable");
        QTest::newRow("opened for the first time") << false;
        QTest::newRow("qm6data init --group-readable") << true;
    }

    void newSiteFilesAreForTheirOwnerOnly()
    {
        QFETCH(bool, groupReadable);
        if (m_pg)
            QSKIP("a PostgreSQL site is no file");
        const QString path = m_dir.filePath(QStringLiteral("modes%1.db").arg(m_caseNo));
        const mode_t old = ::umask(groupReadable ? 077 : 022);   // the group's read right must not depend on it
        if (groupReadable) {
            QCOMPARE(run(QStringLiteral(QM6DATA_PATH), {"init", "sqlite:" + path, "--group-readable"}), 0);
        } else {
            QM6ConnectionPtr fresh;
            QVERIFY_OK(QM6Connection::CreateSite(QStringLiteral("sqlite:") + path, &fresh));
        }
        ::umask(old);
        for (const char *suffix : {"", "-wal", "-shm"})
            QCOMPARE(fileMode(path + QLatin1String(suffix)), groupReadable ? 0640 : 0600);
    }

    void qm6dataGrantsRevokesAndListsUsers()
    {
        const QString maker = m_pg ? QStringLiteral("postgres") : me();
        QVERIFY2(siteUsers(m_url).contains(maker + QStringLiteral(": 128 129 130 131")), qPrintable(siteUsers(m_url).join(u'|')));
        const struct { QStringList args; int rc; const char *line; } steps[] = {
            {{"grant", m_url, "bob"}, 0, "bob: 128 129 130 131"},
            {{"revoke", m_url, "bob", "129"}, 0, "bob: 128 130 131"},
            {{"revoke", m_url, "bob"}, 0, "bob: no permissions"},
            {{"grant", m_url, "bob", "128"}, 0, "bob: 128"},
            {{"grant", m_url, "bob", "999"}, 1, "bob: 128"},
            {{"grant", m_url, ""}, 1, "bob: 128"},
            {{"revoke", m_url, "nobody-here"}, 1, "bob: 128"},
        };
        for (const auto &step : steps) {
            QByteArray out, err;
            QCOMPARE(run(QStringLiteral(QM6DATA_PATH), step.args, &out, &err), step.rc);
            QVERIFY2(siteUsers(m_url).contains(QLatin1String(step.line)), qPrintable(step.args.join(u' ') + ": " + siteUsers(m_url).join(u'|')));
        }

        // Someone who may write the site but is neither its owner nor holds permission 131 cannot.
        QByteArray out, err;
        if (m_pg) {
            ensureRole(QStringLiteral("qm6clerk"), QStringLiteral("ALL"));
            QVERIFY(run(QStringLiteral(QM6DATA_PATH), {"grant", urlAs(QStringLiteral("qm6clerk")), "qm6clerk"}, &out, &err) != 0);
        } else {
            if (geteuid() != 0)
                QSKIP("only root can run qm6data as another user");
            QVERIFY(ensureOtherUser());
            QTemporaryDir shared(QDir::tempPath() + QStringLiteral("/qm6-shared-XXXXXX"));
            const QString url = QStringLiteral("sqlite:") + openFolder(shared, true) + QStringLiteral("/site.db");
            QCOMPARE(run(QStringLiteral(QM6DATA_PATH), {"init", url}), 0);
            for (const char *suffix : {"", "-wal", "-shm"})
                ::chmod(QFile::encodeName(url.mid(7) + QLatin1String(suffix)).constData(), 0666);
            const QStringList grant = asAnotherUser({"runuser", "-u", kUnprivileged, "--"}, QStringLiteral(QM6DATA_PATH))
                                      + QStringList{"grant", url, kUnprivileged};
            QVERIFY(run(grant.first(), grant.mid(1), &out, &err) != 0);
            QVERIFY(!siteUsers(url).join(u'|').contains(kUnprivileged));
        }
        QVERIFY2(err.contains("Only the site's owner and users with permission 131"), err.constData());
    }

    void initAndGenerateGiveTheirMakerEveryRight_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::newRow("init") << QStringList{"init"};
        QTest::newRow("generate") << QStringList{"generate", "--printers", "3"};
    }

    void initAndGenerateGiveTheirMakerEveryRight()
    {
        QFETCH(QStringList, command);
        // Made by someone else than whoever runs the suite, where that can be done.
        QString url = m_url, maker = m_pg ? QStringLiteral("postgres") : me();
        QStringList runAs;
        QTemporaryDir shared(QDir::tempPath() + QStringLiteral("/qm6-shared-XXXXXX"));
        c.reset();
        if (m_pg) {
            dropSchema(m_url);
        } else if (geteuid() == 0 && ensureOtherUser()) {
            url = QStringLiteral("sqlite:") + openFolder(shared, true) + QStringLiteral("/made.db");
            maker = kUnprivileged;
            runAs = asAnotherUser({"runuser", "-u", kUnprivileged, "--"}, QStringLiteral(QM6DATA_PATH));
        } else {
            url = QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("made%1.db").arg(m_caseNo));
        }
        QStringList args = QStringList{command.first(), url} + command.mid(1);
        QByteArray out, err;
        const QStringList line = runAs.isEmpty() ? QStringList{QStringLiteral(QM6DATA_PATH)} + args : runAs + args;
        QCOMPARE(run(line.first(), line.mid(1), &out, &err), 0);
        QVERIFY2(siteUsers(url).contains(maker + QStringLiteral(": 128 129 130 131")), qPrintable(siteUsers(url).join(u'|')));
    }

    void theDefaultSiteGetsItsDemoOnce_data()
    {
        QTest::addColumn<bool>("byTheConsole");
        QTest::newRow("qm6data init --demo") << false;
        QTest::newRow("the console's first start, as auditor, after one that left the file empty") << true;
    }

    void theDefaultSiteGetsItsDemoOnce()
    {
        QFETCH(bool, byTheConsole);
        if (m_pg)
            QSKIP("the default site is an SQLite file");
        const QString home = m_dir.filePath(QStringLiteral("xdg%1").arg(m_caseNo));
        const QString url = QStringLiteral("sqlite:") + home + QStringLiteral("/quillmark6/printers.db");
        if (byTheConsole) {
            QVERIFY(QDir().mkpath(home + QStringLiteral("/quillmark6")));
            QFile empty(url.mid(7));
            QVERIFY(empty.open(QIODevice::WriteOnly));
            empty.close();
            const QByteArray old = qgetenv("XDG_DATA_HOME");
            qputenv("XDG_DATA_HOME", home.toLocal8Bit());
            QCOMPARE(QM6Connection::DefaultUrl(), url);
            QM6ConnectionPtr first;
            const QM6ErrorPtr e = QM6Connection::Open(url, QStringLiteral("auditor"), &first);
            qputenv("XDG_DATA_HOME", old);
            QVERIFY_OK(e);
            QVERIFY(first->CheckPermission(129));
            QVERIFY_OK(first->CheckPermission(128));
        } else {
            QProcess tool;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("XDG_DATA_HOME"), home);
            tool.setProcessEnvironment(env);
            for (int run = 0; run < 2; ++run) {   // a fresh machine, then the same command again
                tool.start(QStringLiteral(QM6DATA_PATH), {"init", url, "--demo"});
                QVERIFY(ended(tool));
                const QByteArray err = tool.readAllStandardError();
                QCOMPARE(tool.exitCode(), run == 0 ? 0 : 2);
                QVERIFY2(run == 0 || err.contains("has printers already"), err.constData());
            }
        }
        QByteArray out;
        QCOMPARE(SiteFixture::run(QStringLiteral(QM6DATA_PATH), {"check", url}, &out), 0);
        QVERIFY2(out.contains("printers: 60\n"), out.constData());
        QVERIFY2(siteUsers(url).contains(me() + QStringLiteral(": 128 129 130 131")), qPrintable(siteUsers(url).join(u'|')));
    }
};

QTEST_GUILESS_MAIN(tst_SiteAccess)
#include "tst_siteaccess.moc"
