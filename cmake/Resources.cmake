# Every file under Resources/ is compiled into the library as a Qt resource under ":/".
file(GLOB_RECURSE ORVANTI_RESOURCE_FILES CONFIGURE_DEPENDS
  RELATIVE ${CMAKE_SOURCE_DIR}/Resources ${CMAKE_SOURCE_DIR}/Resources/*)
list(FILTER ORVANTI_RESOURCE_FILES EXCLUDE REGEX "(^|/)\\.")
list(FILTER ORVANTI_RESOURCE_FILES EXCLUDE REGEX "^desktop/")
# qt_add_resources takes FILES relative to the source directory, not to BASE.
list(TRANSFORM ORVANTI_RESOURCE_FILES PREPEND ${CMAKE_SOURCE_DIR}/Resources/)
if(ORVANTI_RESOURCE_FILES)
  qt_add_resources(Objects "orvanti_resources"
    PREFIX "/"
    BASE ${CMAKE_SOURCE_DIR}/Resources
    FILES ${ORVANTI_RESOURCE_FILES})
endif()
