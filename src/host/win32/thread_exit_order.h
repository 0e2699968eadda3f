#pragma once

// When a thread ends, runs the C++ destructors of its thread_local variables before their
// storage is freed.
//
// MinGW's GCC keeps thread_local variables in storage that libgcc allocates at the first access
// and frees from a winpthread key destructor; the destructors of a thread's thread_locals run
// from another key destructor, libstdc++'s. winpthread calls key destructors in the order the
// keys were made, and libgcc makes its key at the first thread_local access, before libstdc++
// makes its own at the first destructor registered. So at a thread's end the storage goes
// first and the destructors then read freed memory: QtCore's thread_local JIT stack of regular
// expressions faults there when a pool thread ends, the loader swallows the fault, winpthread's
// key lock stays taken and ExitProcess waits on it for ever.
//
// Registering a destructor that does nothing before anything touches a thread_local makes
// libstdc++'s key the first one. Call it first in main, from a module that uses the shared C++
// runtime DLLs: a module with a static copy of the runtime has keys of its own.
void RunThreadLocalDestructorsBeforeTheirStorageGoes();
