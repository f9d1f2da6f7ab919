/*
 * Stores commands by name and runs them. The four public registration methods all go through add
 * and set exactly one of the two functions. dispatch looks the command up, checks its arguments,
 * then either calls the host function directly or borrows the connection from DbState and hands it
 * to in_transaction.
 */
#include "app/registry.h"

#include <stdexcept>

#include "bridge/errors.h"

namespace vexa {

namespace {

// Runs a database command as one unit: a failure of any statement rolls back
// all of the command's work and answers that statement's text unchanged.
Result in_transaction(Conn& conn, Kind kind, const DbFn& fn, const Args& args) {
  // When BEGIN fails, the command's function does not run and there is nothing to roll back.
  if (auto begun = conn.run(kind == Kind::Write ? "BEGIN IMMEDIATE" : "BEGIN"); !begun.ok()) return begun;
  Result r = fn(conn, args);
  if (r.ok()) {
    auto committed = conn.run("COMMIT");
    if (committed.ok()) return r;
    // A failed commit replaces the command's success, then falls through to the rollback check.
    r = committed;
  }
  // Some errors (a full disk, an I/O error) already end the transaction.
  if (sqlite3_get_autocommit(conn.raw()) == 0) (void)conn.run("ROLLBACK");
  return r;
}

}  // namespace

void Registry::add(Command c) {
  // Copied first, because c is moved from in the same call that needs the name as its key.
  const std::string name = c.name;
  if (!commands_.emplace(name, std::move(c)).second) {
    throw std::logic_error("command registered twice: " + name);
  }
}

void Registry::host(std::string name, std::vector<ArgSpec> args, HostFn fn) {
  add({std::move(name), std::move(args), Kind::Host, nullptr, std::move(fn)});
}
void Registry::task(std::string name, std::vector<ArgSpec> args, HostFn fn) {
  add({std::move(name), std::move(args), Kind::Task, nullptr, std::move(fn)});
}
void Registry::read(std::string name, std::vector<ArgSpec> args, DbFn fn) {
  add({std::move(name), std::move(args), Kind::Read, std::move(fn), nullptr});
}
void Registry::write(std::string name, std::vector<ArgSpec> args, DbFn fn) {
  add({std::move(name), std::move(args), Kind::Write, std::move(fn), nullptr});
}

// The map's transparent comparison lets a string_view be looked up without building a string. Null
// means the name is unknown.
const Command* Registry::find(std::string_view name) const {
  const auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
}

std::vector<std::string> Registry::names() const {
  std::vector<std::string> out;
  out.reserve(commands_.size());
  for (const auto& [name, _] : commands_) out.push_back(name);
  return out;
}

Result Registry::dispatch(Host& host, std::string_view name, const Json& args) const noexcept {
  try {
    const Command* cmd = find(name);
    if (cmd == nullptr) return Result::error(errors::command_not_found(name));
    auto read = read_args(cmd->name, cmd->args, args);
    if (!read.ok()) return read.as_error();
    // Host and Task commands both leave here, without DbState's lock, so their functions must take
    // it themselves if they use the database.
    if (cmd->host_fn) return cmd->host_fn(host, *read);
    if (!host.db) return Result::error("database is not open");
    return host.db->with([&](Conn& conn) { return in_transaction(conn, cmd->kind, cmd->db_fn, *read); });
  } catch (const std::exception& e) {
    return Result::error(std::string("internal error: ") + e.what());
  } catch (...) {
    return Result::error("internal error");
  }
}

}  // namespace vexa
