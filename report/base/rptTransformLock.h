// The process-wide XSL transform lock and the transform cycle.
//
// The transform library's initialise and terminate calls act on process-wide
// state, so no two transform cycles (initialise, create the transformer,
// transform, terminate) may overlap anywhere in the process.  Every cycle
// runs through rptTransformCycle(), which holds rptTransformLock() for the
// whole cycle.  genReportBase::ms_critSect and genRptXMLBase::ms_critSect are
// references to this one object:
//
//     YvCriticalSection& genReportBase::ms_critSect = rptTransformLock();
//
// Xerces-C is brought up once for the process (rptXercesProcessInit) before
// the first cycle and never taken down by a cycle: Xerces counts its
// initialisations, so the XalanTerminate at the end of each cycle only
// releases what the cycle's XalanInitialize took, and a Xerces parser that
// another thread uses meanwhile keeps working.  That count is not atomic:
// rptXercesProcessInit first runs the message framework's own one-time
// initialisation, so after it only cycles (one at a time, under the lock)
// change the count.  Any other code that initialises Xerces-C by itself must
// do so through rptXercesProcessInit or before the first transform.
#pragma once

#include <functional>
#include <string>

#include "YvLocks.h"

class EvDebug;

// The one transform lock; exists from the first call until the library
// unloads (a function-local static, so no job can see it unbuilt).
YvCriticalSection& rptTransformLock();

// Initialises Xerces-C for the process once (thread-safe, idempotent).
// False when the parser library could not be initialised.
bool rptXercesProcessInit();

// One complete transform cycle under the transform lock: XalanInitialize,
// CreateXalanTransformer, XalanTransformToHandler(xml, xsl, out),
// DeleteXalanTransformer, XalanTerminate(0).  External entities and DTDs of
// the documents are not loaded.  The result is written to out through the
// one write open (never through a link; opened at the first output, so out
// may name the source document).  Returns 0 on success, the transformer's
// non-zero code on failure, kTransformWriteFailed when the result could not
// be written whole, and -1 when the cycle threw (logged as the error
// "Exception during XSL transformation." with the caller's label) or the
// library could not be initialised.  The transformer's own error text, when
// there is one, is returned in lastError.
const int kTransformWriteFailed = -2;
int rptTransformCycle(const std::string& xmlPath, const std::string& xslPath, const std::string& outPath, EvDebug& log,
                      const char* label, std::string* lastError = nullptr);

// Observation points of the cycle for tests: called with 0 just before the
// lock is requested, 1 right after it is taken and 2 just before it is
// released.  Pass an empty function to remove the observer.
void rptSetTransformObserver(std::function<void(int stage)> observer);
