/*
 * Opens libpq at run time and hands out one table of its functions. The first successful call of
 * Libpq() fills the table through Load and Resolve, and later calls return the same one. A missing
 * library or function surfaces as TRegistryError, which LibpqLoads turns into false.
 */
#include "libpq_library.h"

#include <gmodule.h>

#include <mutex>
#include <string>

#include "production_registry.h"

namespace {
// The library's soname, as Debian's libpq5 installs it.
constexpr const char* LibpqName = "libpq.so.5";

// The pointer's type comes from the TLibpq field passed as into, and nothing checks that name is
// the same function, so the two must be kept matched by hand. A symbol that resolves to null
// counts as missing.
template <typename TFunction>
void Resolve(GModule* module, const char* name, TFunction& into) {
  gpointer symbol = nullptr;
  if (!g_module_symbol(module, name, &symbol) || !symbol)
    throw TRegistryError(std::string("The PostgreSQL client library ") + LibpqName + " has no " + name + ": " +
                         g_module_error() + ".");
  into = reinterpret_cast<TFunction>(symbol);
}

TLibpq Load() {
  // Kept for the program's life: its functions are called until the end.
  GModule* module = g_module_open(LibpqName, static_cast<GModuleFlags>(G_MODULE_BIND_LAZY | G_MODULE_BIND_LOCAL));
  if (!module)
    throw TRegistryError(std::string("A postgresql:// registry needs the PostgreSQL client library ") + LibpqName +
                         " (the package libpq5), which cannot be loaded: " + g_module_error() + ".");
  // Comes before the lookups, so the library stays mapped even when one of them throws.
  g_module_make_resident(module);
  TLibpq pq{};
  Resolve(module, "PQconnectdb", pq.connectdb);
  Resolve(module, "PQstatus", pq.status);
  Resolve(module, "PQerrorMessage", pq.errorMessage);
  Resolve(module, "PQfinish", pq.finish);
  Resolve(module, "PQreset", pq.reset);
  Resolve(module, "PQsetNoticeProcessor", pq.setNoticeProcessor);
  Resolve(module, "PQexecParams", pq.execParams);
  Resolve(module, "PQresultStatus", pq.resultStatus);
  Resolve(module, "PQresultErrorMessage", pq.resultErrorMessage);
  Resolve(module, "PQresultErrorField", pq.resultErrorField);
  Resolve(module, "PQntuples", pq.ntuples);
  Resolve(module, "PQnfields", pq.nfields);
  Resolve(module, "PQgetisnull", pq.getisnull);
  Resolve(module, "PQgetvalue", pq.getvalue);
  Resolve(module, "PQclear", pq.clear);
  Resolve(module, "PQconninfoParse", pq.conninfoParse);
  Resolve(module, "PQconninfoFree", pq.conninfoFree);
  Resolve(module, "PQfreemem", pq.freemem);
  return pq;
}
}  // namespace

// The lock covers loading and the done flag. Callers use the returned reference without it, which
// works because the table is not written again once done is set.
const TLibpq& Libpq() {
  static std::mutex guard;
  static TLibpq loaded{};
  static bool done = false;
  // A failure is not kept: the next registry opened tries again.
  const std::lock_guard<std::mutex> lock(guard);
  if (!done) {
    loaded = Load();
    // Reached only when Load returned; after a throw, done is still false.
    done = true;
  }
  return loaded;
}

bool LibpqLoads() {
  try {
    Libpq();
    return true;
  } catch (const TRegistryError&) {
    return false;
  }
}
