/*
 * Runs the backend's statements on one libpq connection, which the constructor opens and the
 * destructor closes. A statement with values goes through Query, which numbers its placeholders,
 * sends the values apart from the text and turns the answered columns back into SqlValues; Execute
 * calls it and hands on the count it left in lastChanged. Text without values, the transaction
 * commands included, goes through ExecuteScript. A statement the server rejects becomes an
 * SqlError with libpq's message.
 */
#include "server/PostgresDatabase.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace backend {

namespace {

// Type numbers of the columns read as numbers and as bytes.
constexpr Oid BoolOid = 16;
constexpr Oid ByteaOid = 17;
constexpr Oid Int8Oid = 20;
constexpr Oid Int2Oid = 21;
constexpr Oid Int4Oid = 23;

// A PGresult must be cleared even when it reports an error; owning it here covers the paths that
// throw.
struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// A password in the address would sit in the process list and the shell's history.
bool HoldsPassword(const std::string& url) {
    PQconninfoOption* options = PQconninfoParse(url.c_str(), nullptr);
    // An address libpq cannot parse counts as holding none; PQconnectdb then fails on it and the
    // constructor throws.
    if (options == nullptr) {
        return false;
    }
    bool found = false;
    // The parsed list ends at a null keyword and shows a password wherever the address put it,
    // before the host or as a parameter.
    for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
        found |= std::string_view(option->keyword) == "password" && option->val != nullptr && *option->val != '\0';
    }
    PQconninfoFree(options);
    return found;
}

// Parses the text format Query asks for. Types not listed come back as text, numeric among them: a
// sum over bigint arrives as a string, of which AsInt would make 0.
SqlValue Column(const PGresult* result, int row, int column) {
    if (PQgetisnull(result, row, column)) {
        return std::monostate{};
    }
    const char* text = PQgetvalue(result, row, column);
    switch (PQftype(result, column)) {
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
        return std::int64_t{std::stoll(text)};
    case BoolOid:
        return std::int64_t{text[0] == 't' ? 1 : 0};
    case ByteaOid: {
        std::size_t length = 0;
        // libpq allocates the decoded bytes, so they are copied and then given back with
        // PQfreemem.
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
        engine::Bytes value(bytes, bytes + length);
        PQfreemem(bytes);
        return value;
    }
    default:
        return std::string(text, static_cast<std::size_t>(PQgetlength(result, row, column)));
    }
}

} // namespace

PostgresDatabase::PostgresDatabase(const std::string& url) {
    if (HoldsPassword(url)) {
        throw SqlError("the database address holds a password: put it in libpq's password file (~/.pgpass) instead");
    }
    connection = PQconnectdb(url.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish frees it.
        const std::string message = PQerrorMessage(connection);
        PQfinish(connection);
        connection = nullptr;
        throw SqlError("cannot reach the database: " + message);
    }
    ExecuteScript("SET client_min_messages = warning");
}

PostgresDatabase::~PostgresDatabase() {
    PQfinish(connection);
}

// Tracks the open quote while copying: a = ? AND b = '?' becomes a = $1 AND b = '?'. A doubled
// quote inside a literal closes and reopens it at once, so the state still holds after it.
std::string PostgresDatabase::NumberedPlaceholders(std::string_view sql) {
    std::string numbered;
    int next = 1;
    char quote = 0;
    for (const char c : sql) {
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '?') {
            numbered += "$" + std::to_string(next++);
            continue;
        }
        numbered += c;
    }
    return numbered;
}

std::vector<SqlRow> PostgresDatabase::Query(std::string_view sql, const SqlValues& values) {
    // Sized once up front, so the pointers taken into these strings stay valid until the call.
    std::vector<std::string> texts(values.size());
    std::vector<const char*> pointers(values.size(), nullptr);
    std::vector<int> lengths(values.size(), 0);
    std::vector<int> formats(values.size(), 0);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (const auto* number = std::get_if<std::int64_t>(&values[i])) {
            texts[i] = std::to_string(*number);
        } else if (const auto* text = std::get_if<std::string>(&values[i])) {
            texts[i] = *text;
        } else if (const auto* bytes = std::get_if<engine::Bytes>(&values[i])) {
            texts[i].assign(bytes->begin(), bytes->end());
            // Binary format with an explicit length, so zero bytes pass without escaping.
            formats[i] = 1;
        } else {
            // The pointer stays null, which libpq sends as NULL; an empty string has a real
            // pointer and stays an empty string.
            continue; // null
        }
        pointers[i] = texts[i].data();
        lengths[i] = static_cast<int>(texts[i].size());
    }
    const std::string statement = NumberedPlaceholders(sql);
    // Without parameter types the server infers them from the statement; the last 0 asks for text
    // results, as Column expects.
    Result result(PQexecParams(connection, statement.c_str(), static_cast<int>(values.size()), nullptr, pointers.data(),
                               lengths.data(), formats.data(), 0));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        throw SqlError(std::string("a statement failed: ") + PQresultErrorMessage(result.get()));
    }
    std::vector<SqlRow> rows;
    const int columns = PQnfields(result.get());
    for (int row = 0; row < PQntuples(result.get()); ++row) {
        SqlRow& values = rows.emplace_back();
        for (int column = 0; column < columns; ++column) {
            values.push_back(Column(result.get(), row, column));
        }
    }
    // The count is an empty string for statements that have none, which atoll turns into 0.
    lastChanged = std::atoll(PQcmdTuples(result.get()));
    return rows;
}

std::int64_t PostgresDatabase::Execute(std::string_view sql, const SqlValues& values) {
    Query(sql, values);
    return lastChanged;
}

// PQexec accepts several statements in one text, which PQexecParams does not. A text without any
// statement passes here, while Query would throw.
void PostgresDatabase::ExecuteScript(std::string_view sql) {
    const std::string text(sql);
    Result result(PQexec(connection, text.c_str()));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY) {
        throw SqlError(std::string("a script failed: ") + PQresultErrorMessage(result.get()));
    }
}

void PostgresDatabase::Begin() {
    ExecuteScript("BEGIN");
}
void PostgresDatabase::Commit() {
    ExecuteScript("COMMIT");
}
void PostgresDatabase::Rollback() {
    ExecuteScript("ROLLBACK");
}

} // namespace backend
