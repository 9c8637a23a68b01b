#pragma once
// Where a store lives: a data folder (embedded SQLite file lunawa.db) or a
// PostgreSQL database, and the program's rule for finding its own store.

#include <QString>

enum class Engine { SQLite, PostgreSQL };

struct StoreLocation {
    Engine engine = Engine::SQLite;
    QString folder;  // SQLite: the data directory
    QString host;    // PostgreSQL
    int port = 5432;
    QString database;
    QString user;
    QString password;

    // A folder path or "postgresql://user:password@host:port/database".
    // Throws Error for a malformed URI.
    static StoreLocation parse(const QString& where);

    // The alias "Lunawa" of the machine-wide configuration when it is set,
    // otherwise the folder "Baza" beside the program.
    static StoreLocation resolveDefault();

    // The machine-wide alias, empty when none is configured.
    static QString configuredAlias();

    QString sqliteFile() const;  // folder + "/lunawa.db"
    QString describe() const;    // for messages; never shows the password
};
