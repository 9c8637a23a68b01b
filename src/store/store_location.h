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

    // Every wait is bounded: a desktop gives up with a message rather than
    // hang. The lock wait also bounds a batch waiting for another station's.
    int connectTimeoutSeconds = 10;  // PostgreSQL: reaching the server
    int lockTimeoutMs = 10000;       // both engines: a lock another connection holds
    int statementTimeoutMs = 60000;  // PostgreSQL: one statement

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
