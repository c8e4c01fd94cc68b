# Where finished tests leave their evidence on this machine, and the local time
# their names carry.
if(NOT MQT_CORE_ONLY)
  target_sources(mqt_platform PRIVATE host_evidence_store.cpp local_time.cpp)
endif()
