# `cmake --graphviz=deps.dot build` draws the project's libraries and programs and what each links, as the
# README's Layout table lists them: tests, benchmarks, fuzz targets, the header checks, the tests' support
# and outside packages are left out.
set(GRAPHVIZ_GRAPH_NAME "orvane")
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_UNKNOWN_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS ".*_tests$" ".*_bench$" ".*_fuzz$" ".*_header_check$" "_wire_tool$" "^orvane_defaults$"
    "^orvane_testmain$" "^orvane_golden$" "^orvane_container$" "^orvane_alloc_probe$" "^table_test_support$"
    "^landlord_services_stub$" "^platform_com_fixture$" "^platform_testing$" "^landlord_client_testing$")
