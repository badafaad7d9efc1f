// The PostgreSQL client, loaded only when a registry on a server is opened:
// it pulls in Kerberos, LDAP, SASL and TLS, which every other command of the
// command line would otherwise map at its start.
#pragma once

#include <libpq-fe.h>

// The client's functions the registry calls.
struct TLibpq {
  decltype(&::PQconnectdb) connectdb;
  decltype(&::PQstatus) status;
  decltype(&::PQerrorMessage) errorMessage;
  decltype(&::PQfinish) finish;
  decltype(&::PQreset) reset;
  decltype(&::PQsetNoticeProcessor) setNoticeProcessor;
  decltype(&::PQexecParams) execParams;
  decltype(&::PQresultStatus) resultStatus;
  decltype(&::PQresultErrorMessage) resultErrorMessage;
  decltype(&::PQresultErrorField) resultErrorField;
  decltype(&::PQntuples) ntuples;
  decltype(&::PQnfields) nfields;
  decltype(&::PQgetisnull) getisnull;
  decltype(&::PQgetvalue) getvalue;
  decltype(&::PQclear) clear;
  decltype(&::PQconninfoParse) conninfoParse;
  decltype(&::PQconninfoFree) conninfoFree;
  decltype(&::PQfreemem) freemem;
};

// Loaded on the first call, and kept; throws TRegistryError when the library
// is not installed or lacks one of them.
const TLibpq& Libpq();
// Whether Libpq() has the library, loading it if need be.
bool LibpqLoads();
