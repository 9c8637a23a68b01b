#include "cli.h"

#include "store/error.h"
#include "store/store_location.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace cli {

namespace {
QList<Command>& registered()
{
    static QList<Command> list;
    return list;
}
}  // namespace

Registration::Registration(Command command)
{
    registered().append(std::move(command));
}

QList<Command> commands()
{
    QList<Command> all{
        {QStringLiteral("init"), QStringLiteral("init DIR|URI [--name TEXT] [--address TEXT] [--client N] [--nip TEXT]"),
         runInit},
        {QStringLiteral("query"), QStringLiteral("query \"SQL\""), runQuery},
        {QStringLiteral("params"), QStringLiteral("params"), runParams},
        {QStringLiteral("eval"), QStringLiteral("eval WYRAŻENIE [--decimals D]"), runEval},
        {QStringLiteral("words"), QStringLiteral("words KWOTA"), runWords},
    };
    QList<Command> more = registered();
    std::sort(more.begin(), more.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
    return all << more;
}

StoreLocation resolveStore(const Context& ctx)
{
    const QString where = ctx.options.value(QStringLiteral("store"));
    return where.isEmpty() ? StoreLocation::resolveDefault() : StoreLocation::parse(where);
}

}  // namespace cli

namespace {

QString helpText()
{
    QString text = QStringLiteral(
        "lunawactl - narzędzie programu Lunawa bez okien\n"
        "\n"
        "Użycie: lunawactl [--store DIR|URI] [--user NAZWA --password HASŁO] POLECENIE [ARGUMENTY]\n"
        "\n"
        "Polecenia:\n");
    for (const cli::Command& c : cli::commands())
        text += QStringLiteral("  %1\n").arg(c.synopsis);
    text += QStringLiteral(
        "\n"
        "--store     folder z bazą (plik lunawa.db) albo postgresql://użytkownik:hasło@host:port/baza;\n"
        "            bez niego: alias Lunawa z konfiguracji komputera, inaczej folder Baza obok programu.\n"
        "--user, --password  logowanie (albo zmienne LUNAWA_USER, LUNAWA_PASSWORD); wymagane przez\n"
        "            polecenia działające na bazie; obowiązują prawa zalogowanego użytkownika.\n"
        "Kody wyjścia: 0 sukces, 1 operacja nie powiodła się, 2 błędne wywołanie,\n"
        "            3 autoryzacja negatywna.\n");
    return text;
}

// "-5" or "-(2+3)" is an expression to evaluate, not an option: such words
// go after "--", with every other argument that is not an option, in order.
QStringList withNegativeNumbersAsArguments(const QStringList& args, const QList<QCommandLineOption>& options)
{
    static const QRegularExpression negative(QStringLiteral("^-[0-9(,.]"));
    if (std::none_of(args.begin(), args.end(), [](const QString& a) { return negative.match(a).hasMatch(); }))
        return args;
    auto takesValue = [&](const QString& word) {
        const QString name = word.mid(word.startsWith(QLatin1String("--")) ? 2 : 1);
        for (const QCommandLineOption& o : options)
            if (o.names().contains(name))
                return !o.valueName().isEmpty();
        return false;
    };
    QStringList flags{args.value(0)}, positional;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--")) {
            positional << args.mid(i + 1);
            break;
        }
        if (a.startsWith(QLatin1Char('-')) && !negative.match(a).hasMatch()) {
            flags << a;
            if (!a.contains(QLatin1Char('=')) && takesValue(a) && i + 1 < args.size())
                flags << args[++i];
        } else {
            positional << a;
        }
    }
    return flags << QStringLiteral("--") << positional;
}

}  // namespace

int main(int argc, char** argv)
{
    // Printouts measure text, which needs fonts and so the GUI application;
    // without a display it runs on the offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Outside a desktop session (cron, ssh) the platform warns on every run
    // that it has no runtime folder; give it the private one it would make.
#ifdef Q_OS_UNIX
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QDir::tempPath() + QStringLiteral("/runtime-lunawactl-") + QString::number(getuid());
        if (QDir().mkpath(runtime)
            && QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
#endif
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lunawactl"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    QList<QCommandLineOption> options{
        {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Pomoc.")},
        {QStringLiteral("store"), QStringLiteral("Baza danych."), QStringLiteral("DIR|URI")},
        {QStringLiteral("name"), QStringLiteral("Nazwa placówki."), QStringLiteral("TEXT")},
        {QStringLiteral("address"), QStringLiteral("Adres placówki."), QStringLiteral("TEXT")},
        {QStringLiteral("client"), QStringLiteral("Kod klienta."), QStringLiteral("N")},
        {QStringLiteral("nip"), QStringLiteral("NIP placówki."), QStringLiteral("TEXT")},
        {QStringLiteral("user"), QStringLiteral("Użytkownik."), QStringLiteral("NAME")},
        {QStringLiteral("password"), QStringLiteral("Hasło."), QStringLiteral("TEXT")},
        {QStringLiteral("decimals"), QStringLiteral("Miejsca po przecinku."), QStringLiteral("D")},
    };
    for (const cli::Command& c : cli::commands())
        for (const QCommandLineOption& o : c.options)
            if (std::none_of(options.begin(), options.end(),
                             [&](const QCommandLineOption& known) { return known.names() == o.names(); }))
                options << o;
    parser.addOptions(options);
    if (!parser.parse(withNegativeNumbersAsArguments(app.arguments(), options))) {
        err << parser.errorText() << "\n\n" << helpText();
        return cli::Usage;
    }
    QStringList positional = parser.positionalArguments();
    if (parser.isSet(QStringLiteral("help"))) {
        out << helpText();
        return cli::Success;
    }
    if (positional.isEmpty()) {
        err << helpText();
        return cli::Usage;
    }
    const QString name = positional.takeFirst();
    for (const cli::Command& c : cli::commands()) {
        if (c.name != name)
            continue;
        cli::Context ctx{parser, positional, out, err};
        try {
            return c.run(ctx);
        } catch (const Error& e) {
            out.flush();
            err << e.message() << '\n';
            return cli::Failed;
        }
    }
    err << QStringLiteral("Nieznane polecenie: %1\n\n").arg(name) << helpText();
    return cli::Usage;
}
