// The command index: every command declared once with its name, its arguments
// in order (type and optionality), how it runs, and its function. Dispatch
// reads and checks the arguments from that declaration, takes DbState's lock
// for database commands, runs them inside one transaction, and turns every
// outcome into exactly one answer.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/host.h"
#include "bridge/args.h"
#include "bridge/result.h"
#include "store/conn.h"

namespace vexa {

// How a command runs.
enum class Kind {
  Host,   // touches no database transaction (identity, paths, backup)
  Read,   // database, read only: a deferred transaction
  Write,  // database, writes: BEGIN IMMEDIATE, so it waits for the write lock up front
  Task,   // never touches the database; the window runs it on its worker pool
};

using DbFn = std::function<Result(Conn&, const Args&)>;
using HostFn = std::function<Result(Host&, const Args&)>;

struct Command {
  std::string name;
  std::vector<ArgSpec> args;
  Kind kind;
  DbFn db_fn;
  HostFn host_fn;
};

class Registry {
 public:
  void host(std::string name, std::vector<ArgSpec> args, HostFn fn);
  void task(std::string name, std::vector<ArgSpec> args, HostFn fn);
  void read(std::string name, std::vector<ArgSpec> args, DbFn fn);
  void write(std::string name, std::vector<ArgSpec> args, DbFn fn);

  const Command* find(std::string_view name) const;
  std::vector<std::string> names() const;

  // One call, one answer; nothing thrown escapes.
  Result dispatch(Host& host, std::string_view name, const Json& args) const noexcept;

 private:
  void add(Command c);
  std::map<std::string, Command, std::less<>> commands_;
};

// Every command of the application, registered once.
void register_all_commands(Registry& reg);

}  // namespace vexa
