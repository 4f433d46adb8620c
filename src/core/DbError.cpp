/*
 * Classifies database engine failures and turns them into messages a person can read. fromEngine
 * marks an error as written by the engine. isUniqueViolation recognises unique-index refusals from
 * either engine's codes. userMessage tries that test first, then SQLSTATE codes and SQLite's
 * English wording in a fixed order, and puts the engine's trimmed text under the chosen sentence.
 */
#include "DbError.h"

#include <QStringList>

DbError DbError::fromEngine(const QString &engineText, const QString &nativeCode)
{
    DbError e(engineText, nativeCode);
    e.m_engine = true;
    return e;
}

// Extended SQLite codes 2067 and 1555 count on their own; plain 19 counts only with the UNIQUE
// wording, so 19 with "NOT NULL constraint failed" gives false.
bool DbError::isUniqueViolation() const
{
    if (m_code == QLatin1String("23505"))
        return true;
    // SQLite reports every constraint as 19 (2067 and 1555 when extended).
    return (m_code == QLatin1String("19") || m_code == QLatin1String("2067") || m_code == QLatin1String("1555"))
           && (m_message.contains(QLatin1String("UNIQUE constraint failed")) || m_code != QLatin1String("19"));
}

QString DbError::userMessage() const
{
    // The program's own messages get no sentence and no engine line.
    if (!m_engine)
        return m_message;
    // PostgreSQL gives SQLSTATE codes; SQLite gives a number shared by many
    // kinds of failure, so its words decide.
    const QString code = m_code;
    const QString text = m_message;
    // Matching ignores case.
    auto says = [&text](const char *words) { return text.contains(QLatin1String(words), Qt::CaseInsensitive); };
    QString sentence;
    // The first matching branch wins. The unique test must come before the generic
    // "23"/"constraint failed" branch, or a unique refusal would get the generic constraint
    // sentence. Likewise "42P01" is tried before the "does not exist" wording.
    if (isUniqueViolation())
        sentence = QStringLiteral("数据库拒绝了这次写入：有一个不允许重复的值已被另一条记录使用。");
    else if (code == QLatin1String("23502") || says("NOT NULL constraint failed"))
        sentence = QStringLiteral("数据库拒绝了这次写入：有一个必须填写的值是空的。");
    else if (code.startsWith(QLatin1String("23")) || says("constraint failed"))
        sentence = QStringLiteral("数据库拒绝了这次写入：数据不符合数据库的约束。");
    else if (code == QLatin1String("42P01") || says("no such table"))
        sentence = QStringLiteral("数据库中找不到所需的表，数据库结构可能不完整或与程序版本不符。");
    else if (code == QLatin1String("42703") || says("no such column"))
        sentence = QStringLiteral("数据库中找不到所需的字段，数据库结构可能不完整或与程序版本不符。");
    else if (code == QLatin1String("42601") || says("syntax error"))
        sentence = QStringLiteral("数据库无法执行这条语句：语句有语法错误。");
    else if (code.startsWith(QLatin1String("42")))
        sentence = QStringLiteral("数据库无法执行这条语句。");
    else if (code == QLatin1String("40P01") || code == QLatin1String("55P03") || code == QLatin1String("5") || says("database is locked"))
        sentence = QStringLiteral("数据库正被其他用户占用，这次操作没有完成，请稍后再试。");
    else if (code.startsWith(QLatin1String("08")) || says("server closed the connection") || says("could not connect")
             || says("connection to server") || says("no connection"))
        sentence = QStringLiteral("与数据库服务器的连接失败或已断开，这次操作没有完成。");
    else if (says("unable to open database") || says("does not exist"))
        sentence = QStringLiteral("无法打开数据库：数据库文件或服务器上的数据库不存在或不可访问。");
    else if (code.startsWith(QLatin1String("22")))
        sentence = QStringLiteral("数据库拒绝了这次操作：有一个值的格式或范围不正确。");
    else if (code.startsWith(QLatin1String("28")) || says("password authentication failed"))
        sentence = QStringLiteral("数据库拒绝了登录：用户名或密码不正确。");
    else
        sentence = QStringLiteral("数据库操作失败。");
    // Engine text that is empty or only whitespace leaves just the sentence.
    if (text.trimmed().isEmpty())
        return sentence;
    return sentence + QLatin1Char('\n') + QStringLiteral("数据库返回的错误：") + text.trimmed();
}
