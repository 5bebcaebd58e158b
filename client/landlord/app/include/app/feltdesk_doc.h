// The document and view of the single-document template that start-up registers. The template is never
// opened (the launch object's ShowWindow makes the main frame itself), so both are empty.
#pragma once

#include <platform/mfc/doc.h>

class CFeltdeskDoc : public CDocument {};

class CFeltdeskView : public CView {};
