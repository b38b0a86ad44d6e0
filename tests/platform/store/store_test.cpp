/*
 * Checks the SQLite wrapper: which types values keep, how errors are reported, how statements are
 * reused, and how transactions and files behave. Most tests use a fresh in-memory database with
 * one table; those about permissions and reopening use a file in a temporary directory. A
 * Statement is prepared once and lends itself out through query(), whose guard resets it and
 * clears its bindings when it goes out of scope. Failures come back as results, so the tests look
 * at ok() and the error message.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "platform/store/database.h"
#include "platform/store/transaction.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

struct StoreTest : ::testing::Test {
  Database db = Database::openInMemory().value();
  void SetUp() override {
    // Untyped columns keep each value with the type it is given, as the app's tables do.
    ASSERT_TRUE(db.exec("CREATE TABLE t(id INTEGER PRIMARY KEY, a, b UNIQUE)").ok());
  }
  // The SQL must yield a row, with an integer in its first column.
  int64_t count(const std::string& sql = "SELECT count(*) FROM t") {
    auto st = db.prepare(sql).value();
    auto q = st.query();
    EXPECT_TRUE(q.step().value());
    return q.int64(0);
  }
};

TEST_F(StoreTest, ValuesKeepTheTypeTheyAreBoundWith) {
  struct Case {
    SqlValue in;
    const char* sqlType;
    ValueType type;
  };
  // The text "5" would turn into an integer in a column declared INTEGER. The explicit length 10
  // in the NUL case counts 3 + 1 + 6 characters; without it the string would end at "nul".
  const Case cases[] = {
      {int64_t{5}, "integer", ValueType::Integer},
      {int64_t{INT64_MAX}, "integer", ValueType::Integer},
      {2.5, "real", ValueType::Real},
      {std::string("5"), "text", ValueType::Text},
      {std::string("it's \"quoted\"\n"), "text", ValueType::Text},
      {std::string("nul\0inside", 10), "text", ValueType::Text},
      {std::monostate{}, "null", ValueType::Null},
  };
  auto insert = db.prepare("INSERT INTO t(a) VALUES(?)").value();
  auto read = db.prepare("SELECT a, typeof(a) FROM t WHERE id = ?").value();
  for (const Case& c : cases) {
    ASSERT_TRUE(insert.execute({c.in}).ok());
    auto q = read.query();
    // Parameters count from 1 and columns from 0, as in SQLite itself.
    q.bind(1, db.lastInsertRowId());
    ASSERT_TRUE(q.step().value());
    EXPECT_EQ(q.text(1), c.sqlType);
    EXPECT_EQ(q.type(0), c.type);
    EXPECT_EQ(q.value(0), c.in);
  }
}

TEST_F(StoreTest, AnIntegerComparesAsAnIntegerAndATextDoesNot) {
  auto insert = db.prepare("INSERT INTO t(a, b) VALUES(?, ?)").value();
  ASSERT_TRUE(insert.execute({int64_t{3}, std::string("int")}).ok());
  ASSERT_TRUE(insert.execute({std::string("3"), std::string("text")}).ok());
  // The column has no type, so SQLite converts neither side: the number 3 matches the stored
  // integer and not the text "3". The second step therefore finds no further row.
  auto find = db.prepare("SELECT b FROM t WHERE a = 3").value();
  auto q = find.query();
  ASSERT_TRUE(q.step().value());
  EXPECT_EQ(q.text(0), "int");
  EXPECT_FALSE(q.step().value());
}

TEST_F(StoreTest, JsonScalarsBindWithTheirOwnTypeAndReadBack) {
  auto insert = db.prepare("INSERT INTO t(a) VALUES(?)").value();
  auto read = db.prepare("SELECT a FROM t WHERE id = ?").value();
  // 9007199254740993 is 2^53 + 1, which a double can't hold; a detour through floating point would
  // bring back a neighbour. The escaped markup must return exactly as written.
  const nlohmann::json values[] = {42, -7, 9007199254740993LL, 1.25, "0", nullptr, "&lt;b&gt;"};
  for (const auto& v : values) {
    {
      auto q = insert.query();
      q.bindJson(1, v);
      ASSERT_TRUE(q.run().ok()) << v;
    }
    auto q = read.query();
    q.bind(1, db.lastInsertRowId());
    ASSERT_TRUE(q.step().value());
    EXPECT_EQ(q.json(0), v);
    // Needed besides the comparison above, because JSON equality takes 42 and 42.0 as the same.
    // SQLite has only signed integers, so an unsigned number would read back as a signed one.
    EXPECT_EQ(q.json(0).type(), v.type() == nlohmann::json::value_t::number_unsigned
                                    ? nlohmann::json::value_t::number_integer
                                    : v.type());
  }
  // Lists and records are not column values.
  auto q = insert.query();
  // The bind itself returns nothing here; its failure is kept and comes out of run, naming the
  // parameter.
  q.bindJson(1, nlohmann::json::array({1}));
  auto r = q.run();
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error().message.find("parameter 1"), std::string::npos);
}

// A database file is the user's alone: made 0600 whatever the umask, and made 0600 again when it
// was left open to others.
TEST(StoreFileTest, DatabaseFilesAreReadableByTheUserAlone) {
  test::TempDir dir;
  // With a umask of 0 nothing is masked away, so the 0600 below must come from open. The umask
  // belongs to the whole process and is put back before an assertion can leave the test.
  mode_t old = ::umask(0);
  auto made = Database::open(dir.file("user.sqlite"));
  ::umask(old);
  ASSERT_TRUE(made);
  ASSERT_TRUE(made->exec("CREATE TABLE t(a)").ok());
  struct stat st;
  ASSERT_EQ(::stat(dir.file("user.sqlite").c_str(), &st), 0);
  // The mask keeps the permission bits and drops the file type.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The first connection is still open while the mode is widened and the file is opened a second
  // time.
  ASSERT_EQ(::chmod(dir.file("user.sqlite").c_str(), 0644), 0);
  auto again = Database::open(dir.file("user.sqlite"));
  ASSERT_TRUE(again);
  ASSERT_EQ(::stat(dir.file("user.sqlite").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(again->exec("INSERT INTO t VALUES (1)").ok()) << "the file is still the same database";
}

TEST_F(StoreTest, ErrorsComeBackWithSqliteMessage) {
  auto bad = db.prepare("SELEC nonsense");
  ASSERT_FALSE(bad.ok());
  EXPECT_NE(bad.error().message.find("syntax error"), std::string::npos);
  // One statement per prepare: a second one in the text is an error and not silently dropped.
  EXPECT_FALSE(db.prepare("SELECT 1; SELECT 2").ok());
  EXPECT_FALSE(db.exec("INSERT INTO missing VALUES(1)").ok());

  auto insert = db.prepare("INSERT INTO t(b) VALUES(?)").value();
  ASSERT_TRUE(insert.execute({std::string("x")}).ok());
  // Column b is UNIQUE, so the same text a second time is refused.
  auto dup = insert.execute({std::string("x")});
  ASSERT_FALSE(dup.ok());
  EXPECT_NE(dup.error().message.find("UNIQUE constraint failed"), std::string::npos);
  // The guard reset the statement: it works again at once.
  EXPECT_TRUE(insert.execute({std::string("y")}).ok());
  // A parameter index out of range is a failed bind, reported by the step.
  auto q = insert.query();
  q.bind(5, int64_t{1});
  EXPECT_FALSE(q.run().ok());
}

TEST_F(StoreTest, EachUseStartsCleanAfterTheGuard) {
  auto insert = db.prepare("INSERT INTO t(a, b) VALUES(?, ?)").value();
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(insert.execute({int64_t{i}, std::string("v") + char('0' + i)}).ok());
  auto all = db.prepare("SELECT a FROM t ORDER BY a").value();
  {
    auto q = all.query();
    ASSERT_TRUE(q.step().value());  // left after the first row
  }
  auto q = all.query();
  ASSERT_TRUE(q.step().value());
  EXPECT_EQ(q.int64(0), 0);  // from the start again, not the second row
  {
    // Bindings are cleared too: an unbound parameter is null.
    auto one = insert.query();
    one.bind(1, int64_t{9});
    one.bind(2, "w");
    // Leaves 9 and "w" as the last bindings. Were they kept, the next run would fail on the UNIQUE
    // column; cleared, it inserts two nulls.
    ASSERT_TRUE(one.run().ok());
  }
  ASSERT_TRUE(insert.query().run().ok());
  EXPECT_EQ(count("SELECT count(*) FROM t WHERE a IS NULL AND b IS NULL"), 1);
}

TEST_F(StoreTest, TransactionRollsBackUnlessCommitted) {
  auto insert = db.prepare("INSERT INTO t(b) VALUES(?)").value();
  {
    // Leaving the block without a commit rolls back. SQLite undoes only the failed statement on a
    // constraint error, so the first "a" would remain if the guard did nothing.
    auto tx = Transaction::begin(db).value();
    ASSERT_TRUE(insert.execute({std::string("a")}).ok());
    // A failed write in the middle: the owner gives up without committing.
    ASSERT_FALSE(insert.execute({std::string("a")}).ok());
  }
  EXPECT_EQ(count(), 0);
  {
    auto tx = Transaction::begin(db).value();
    // The same "a" is accepted now, which also shows that the earlier row is gone.
    ASSERT_TRUE(insert.execute({std::string("a")}).ok());
    ASSERT_TRUE(insert.execute({std::string("b")}).ok());
    ASSERT_TRUE(tx.commit().ok());
    EXPECT_FALSE(tx.active());
    EXPECT_FALSE(tx.commit().ok());  // once only
  }
  EXPECT_EQ(count(), 2);
  // A transaction inside a transaction is an error, not a crash.
  auto outer = Transaction::begin(db).value();
  // The refused inner begin leaves the outer transaction open, so it can still be rolled back.
  EXPECT_FALSE(Transaction::begin(db).ok());
  EXPECT_TRUE(outer.rollback().ok());
}

TEST(StoreFileTest, AReopenedFileKeepsItsRowsAndStatementsOutliveTheirDatabase) {
  test::TempDir dir;
  std::string path = dir.file("user_quorvine_v2.sqlite");
  // Declared outside the block so that it outlasts the Database it is prepared from.
  Statement kept;
  {
    auto db = Database::open(path).value();
    ASSERT_TRUE(db.exec("CREATE TABLE m(id INTEGER PRIMARY KEY, serverid, message)").ok());
    auto tx = Transaction::begin(db).value();
    auto insert = db.prepare("INSERT INTO m(serverid, message) VALUES(?, ?)").value();
    for (int64_t i = 1; i <= 100; ++i) ASSERT_TRUE(insert.execute({i, "m" + std::to_string(i)}).ok());
    ASSERT_TRUE(tx.commit().ok());
    kept = db.prepare("SELECT count(*) FROM m").value();
  }
  {
    auto q = kept.query();  // the connection lives on with the statement
    ASSERT_TRUE(q.step().value());
    EXPECT_EQ(q.int64(0), 100);
  }
  // Drops the last hold on the old connection, so the rows below are read by a new one from the
  // file.
  kept = Statement();
  auto db = Database::open(path).value();
  auto st = db.prepare("SELECT serverid, typeof(serverid), message FROM m ORDER BY id DESC LIMIT 1").value();
  auto q = st.query();
  ASSERT_TRUE(q.step().value());
  EXPECT_EQ(q.int64(0), 100);
  EXPECT_EQ(q.text(1), "integer");
  EXPECT_EQ(q.text(2), "m100");

  // Missing parent directories are not created.
  EXPECT_FALSE(Database::open(dir.file("no/such/dir/x.sqlite")).ok());
  // A default-made Database has no connection; using it gives errors, not a crash.
  Database closed;
  EXPECT_FALSE(closed.exec("SELECT 1").ok());
  EXPECT_FALSE(closed.prepare("SELECT 1").ok());
}

}  // namespace
}  // namespace qv
