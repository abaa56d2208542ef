#pragma once
// Paper packages: a paper database file of one edition of the shipped papers, merged into
// the user's database by the paper update. A package is checked whole before anything is
// merged, and the merge goes into a copy of the user's database that takes the database's
// place only once it is complete, so a failure leaves the user's papers as they were.

#include "document/papers/UPapers.h"

#include "platform/core/Exceptions.h"

#include <QString>

#include <memory>

// A package that cannot be merged; the message names the reason.
VCL_EXCEPTION_CLASS(EPaperPackageError, vcl::Exception);

// The limits of a packaged paper: width and height in 0.1 mm, and its number of faces.
inline constexpr int MaxPackagePaperSide = 10000;
inline constexpr int MaxPackageFaces = 9801;

// Registers the "ExtraInfos" and "PaperImages" stores on Database.
void AddPaperStores(TPapersV2& database);

// The package file opened read-only with its two stores, checked by CheckPaperPackage;
// EPaperPackageError when it is no compound file or lacks a store.
std::unique_ptr<TPapersV2> OpenPaperPackage(const QString& fileName);

// EPaperPackageError unless the package holds at least one paper, every paper is
// read-only, named, unique without regard to case, 1 to 10000 units wide and high, with at
// most 9801 faces each of positive width and height, and its edition number is above 0.
void CheckPaperPackage(const TPapersV2& package);

// Merges the shipped papers of the package file (a plain paper database) into Database:
// the package is opened and checked, Database's working copy is written to a scratch file
// that is opened and updated from the package (Progress as for UpdateFrom, which may raise
// to stop), and the result takes Database's place. Database is unchanged when anything
// fails or raises before that; the scratch file goes in every case.
void UpdatePaperDatabase(TPapersV2& database, const QString& packageFile, const TMergeProgress& progress);
