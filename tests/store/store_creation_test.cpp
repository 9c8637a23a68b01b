// The create-store routine and the session of a run.

#include "store/error.h"
#include "store/password_digest.h"
#include "store/query.h"
#include "store/rights.h"
#include "store/store_creator.h"
#include "store/table.h"
#include "store/tdm_baza.h"
#include "support/store_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class CreationTest : public EngineTest {};

TEST_P(CreationTest, TheDeliveredRowsAreThere)
{
    EXPECT_EQ(Query(*db, QStringLiteral("SELECT COUNT(*) FROM OPCJE WHERE PARAMS IS NULL")).scalar().toInt(), 1);
    Query firma(*db, QStringLiteral("SELECT NAZWA, ADRES, KODKLI, NIP FROM FIRMA"));
    firma.exec();
    ASSERT_TRUE(firma.next());
    EXPECT_EQ(firma.value(0).toString(), QStringLiteral("Przedszkole Testowe"));
    EXPECT_EQ(firma.value(1).toString(), QStringLiteral("ul. Słoneczna 1, Łódź"));
    EXPECT_EQ(firma.value(2).toInt(), 1234);
    EXPECT_FALSE(firma.next());
    auto name = [&](const char* kind, const char* code) {
        return Query(*db, QStringLiteral("SELECT NAZWA FROM KODY WHERE RODZAJ = :R AND TYP = :T"))
            .bind(QStringLiteral("R"), QString::fromUtf8(kind))
            .bind(QStringLiteral("T"), QString::fromUtf8(code))
            .scalar()
            .toString();
    };
    EXPECT_EQ(name("szablo", "4"), QStringLiteral("Faktura"));
    EXPECT_EQ(name("taknie", "N"), QStringLiteral("Nie"));
    EXPECT_EQ(name("okres", "E"), QStringLiteral("Tydzień"));
    EXPECT_EQ(name("dnityg", "7"), QStringLiteral("Niedziela"));
    EXPECT_EQ(name("przedr", "ul."), QStringLiteral("ul."));
    EXPECT_FALSE(name("zgljak", "B").isEmpty());
    EXPECT_FALSE(name("inform", "G").isEmpty());
    EXPECT_EQ(Query(*db, QStringLiteral("SELECT COUNT(*) FROM KLASY WHERE KOD = 0")).scalar().toInt(), 1);
    EXPECT_EQ(Query(*db, QStringLiteral("SELECT COUNT(*) FROM STATUSY WHERE KOD = 0")).scalar().toInt(), 1);

    Query admin(*db, QStringLiteral("SELECT KOD, HASLO, KLASY, FUNKCJE, AKTYWNY FROM UZYT WHERE NAZWA = 'admin'"));
    admin.exec();
    ASSERT_TRUE(admin.next());
    EXPECT_EQ(admin.value(1).toString(), QStringLiteral("70BA7ED8F2AD91488878DC5CAEDA7139"));
    EXPECT_EQ(admin.value(1).toString(), digest::userPassword(QStringLiteral("tebov")));
    EXPECT_EQ(admin.value(2).toString(), QStringLiteral("-1"));
    EXPECT_TRUE(admin.value(3).toString().contains(QStringLiteral("Prawa dostepu")));
    const int code = admin.value(0).toInt();

    // The administrator may do everything on every table.
    auto asAdmin = store->connect({rights::userCredential(code)});
    for (const QString& table : asAdmin->tableNames()) {
        SCOPED_TRACE(table.toStdString());
        const TableRights r = asAdmin->tableRights(table);
        EXPECT_TRUE(r.can(rights::All));
        Table t(*asAdmin, table);
        EXPECT_NO_THROW(t.open());
    }
    // Numbering continues after the delivered rows.
    Query(*db, QStringLiteral("INSERT INTO KLASY (NAZWA, KOLEJ) VALUES ('Biedronki', 1)")).exec();
    EXPECT_GT(Query(*db, QStringLiteral("SELECT MAX(KOD) FROM KLASY")).scalar().toInt(), 0);
}

TEST_P(CreationTest, AnExistingStoreIsRefused)
{
    db->close();
    EXPECT_THROW(store::create(store->location(), InstitutionData{}), Error);
    auto again = store->connect();
    EXPECT_EQ(Query(*again, QStringLiteral("SELECT COUNT(*) FROM UZYT")).scalar().toInt(), 1);
}

INSTANTIATE_ENGINES(CreationTest);

TEST(Session, OpeningAMissingStoreCreatesNothing)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/nigdzie");
    EXPECT_THROW(TDMBaza baza(StoreLocation::parse(folder)), Error);
    EXPECT_FALSE(QFileInfo::exists(folder));
    Database db(StoreLocation::parse(dir.path()));
    EXPECT_THROW(db.open(), Error);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST(Session, EachRunHasItsOwnPrivateDirectoryRemovedAtTheEnd)
{
    TestStore s(Engine::SQLite);
    QString first, second;
    {
        TDMBaza a(s.location());
        TDMBaza b(s.location());
        first = a.privateDirectory();
        second = b.privateDirectory();
        EXPECT_TRUE(QFileInfo(first).isDir());
        EXPECT_NE(first, second);
        EXPECT_TRUE(QFileInfo(first).fileName().startsWith(QStringLiteral("WSP")));
        QFile f(first + QStringLiteral("/wydruk.tmp"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        EXPECT_EQ(a.systemDate(), QDate::currentDate());
        EXPECT_TRUE(a.systemDateFilter());
        EXPECT_EQ(a.dataDirectory(), s.location().folder);
        EXPECT_EQ(&a.shared(QStringLiteral("dzieci")), &a.shared(QStringLiteral("DZIECI")));
    }
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_FALSE(QFileInfo::exists(second));
}

TEST(Session, StoreLocationsAreParsed)
{
    const StoreLocation pg = StoreLocation::parse(QStringLiteral("postgresql://ewa:tajne@db.local:5433/przedszkole"));
    EXPECT_EQ(pg.engine, Engine::PostgreSQL);
    EXPECT_EQ(pg.host, QStringLiteral("db.local"));
    EXPECT_EQ(pg.port, 5433);
    EXPECT_EQ(pg.database, QStringLiteral("przedszkole"));
    EXPECT_EQ(pg.user, QStringLiteral("ewa"));
    EXPECT_EQ(pg.password, QStringLiteral("tajne"));
    EXPECT_FALSE(pg.describe().contains(QStringLiteral("tajne")));
    EXPECT_THROW(StoreLocation::parse(QStringLiteral("postgresql://")), Error);
    EXPECT_EQ(StoreLocation::parse(QStringLiteral("/tmp/a/../b")).folder, QStringLiteral("/tmp/b"));
}

}  // namespace
