// The engines' errors as the user reads them: Polish, naming the field
// where the engine names one, and never with a password.

#include "store/error.h"
#include "store/store_location.h"
#include "store/store_messages.h"

#include <gtest/gtest.h>

namespace {

StoreLocation pg()
{
    StoreLocation loc;
    loc.engine = Engine::PostgreSQL;
    loc.host = QStringLiteral("serwer");
    loc.port = 5432;
    loc.database = QStringLiteral("przedszkole");
    loc.user = QStringLiteral("ala");
    loc.password = QStringLiteral("Tajne#haslo1");
    return loc;
}

TEST(StoreMessages, SqliteErrorsReadInPolish)
{
    const StoreLocation lite;
    EXPECT_EQ(storemsg::translate(QStringLiteral("database is locked"), lite), storemsg::busy());
    EXPECT_EQ(storemsg::translate(QStringLiteral("attempt to write a readonly database"), lite), storemsg::readOnly());
    EXPECT_EQ(storemsg::translate(QStringLiteral("database disk image is malformed"), lite), storemsg::damaged());
    EXPECT_TRUE(storemsg::damaged().contains(QStringLiteral("lunawactl maintenance check")));
    EXPECT_EQ(storemsg::translate(QStringLiteral("CHECK constraint failed: length(NAZWA) <= 30"), lite),
              QStringLiteral("Wartość pola NAZWA jest za długa: może mieć najwyżej 30 znaków."));
    // The schema's caption names the field where it has one.
    EXPECT_EQ(storemsg::translate(QStringLiteral("NOT NULL constraint failed: WPLATY.OSOBA"), lite),
              QStringLiteral("Pole \"Dziecko\" musi posiadać wartość"));
    EXPECT_EQ(storemsg::translate(QStringLiteral("UNIQUE constraint failed: FAKT.KOD, FAKT.NUMER"), lite),
              QStringLiteral("Numer faktury powtarza się w tym miesiącu; zmiany nie zostały zapisane."));
    EXPECT_EQ(storemsg::translate(QStringLiteral("not an error"), lite),
              QStringLiteral("Operacja na bazie danych nie powiodła się."));
    // What it does not know (a typing error in free SQL) stays as it is.
    EXPECT_EQ(storemsg::translate(QStringLiteral("near \"SELEC\": syntax error"), lite),
              QStringLiteral("near \"SELEC\": syntax error"));
}

TEST(StoreMessages, PostgresErrorsReadInPolishWithoutTheStateCode)
{
    const StoreLocation loc = pg();
    EXPECT_EQ(storemsg::translate(QStringLiteral("ERROR:  canceling statement due to lock timeout\n(55P03)"), loc),
              storemsg::busy());
    EXPECT_EQ(storemsg::translate(QStringLiteral("ERROR:  canceling statement due to statement timeout\n(57014)"), loc),
              storemsg::statementTimeout(60));
    EXPECT_EQ(storemsg::translate(QStringLiteral("ERROR:  null value in column \"osoba\" of relation \"wplaty\" "
                                                 "violates not-null constraint\nDETAIL:  Failing row\n(23502)"),
                                  loc),
              QStringLiteral("Pole \"Dziecko\" musi posiadać wartość"));
    EXPECT_EQ(storemsg::translate(QStringLiteral("ERROR:  duplicate key value violates unique constraint "
                                                 "\"klasy_pkey\"\nDETAIL:  Key (kod)=(3) already exists.\n(23505)"),
                                  loc),
              QStringLiteral("Taki zapis już istnieje: wartości pól KOD muszą być niepowtarzalne."));
    EXPECT_EQ(storemsg::translate(QStringLiteral("connection to server at \"serwer\" (10.0.0.5), port 5432 failed: "
                                                 "Connection refused\n\tIs the server running"),
                                  loc),
              QStringLiteral("Serwer bazy danych postgresql://ala@serwer:5432/przedszkole odmówił połączenia; "
                             "sprawdź, czy działa i czy adres jest poprawny."));
    EXPECT_EQ(storemsg::translate(QStringLiteral("ERROR:  relation \"xyz\" does not exist\n(42P01)"), loc),
              QStringLiteral("relation \"xyz\" does not exist"));
}

TEST(StoreMessages, NoMessageShowsAPassword)
{
    const StoreLocation loc = pg();
    const QString shown = storemsg::translate(QStringLiteral("FATAL:  role \"ala\" with password Tajne#haslo1 refused"), loc);
    EXPECT_FALSE(shown.contains(loc.password)) << shown.toStdString();
    EXPECT_EQ(storemsg::withoutPassword(QStringLiteral("adres postgresql://ala:s3kret@host:5432/baza zły")),
              QStringLiteral("adres postgresql://ala:***@host:5432/baza zły"));

    // A malformed address is named in the refusal, without its password.
    try {
        StoreLocation::parse(QStringLiteral("postgresql://ala:s3kret@/"));
        FAIL() << "a malformed address was accepted";
    } catch (const Error& e) {
        EXPECT_FALSE(e.message().contains(QStringLiteral("s3kret"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Niepoprawny adres bazy PostgreSQL")));
    }
}

}  // namespace
